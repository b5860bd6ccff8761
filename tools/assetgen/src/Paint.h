#pragma once

#include <functional>

#include "Color.h"
#include "Shape.h"

namespace assetgen {

// The colour of a fill at each point (in points).
class Paint {
public:
    using Source = std::function<Color(float x, float y)>;

    Paint(Color color) : source_([color](float, float) { return color; }) {}  // NOLINT: a colour is a paint
    explicit Paint(Source source) : source_(std::move(source)) {}

    Color at(float x, float y) const { return source_(x, y); }

    // From `from` at y = top to `to` at y = bottom.
    static Paint vertical(Color from, Color to, float top, float bottom);
    static Paint linear(Point start, Point end, Color from, Color to);
    static Paint radial(Point centre, float radius, Color inner, Color outer);

private:
    Source source_;
};

}  // namespace assetgen
