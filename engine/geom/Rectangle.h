#pragma once

#include <span>

#include "engine/geom/Point.h"

namespace engine {

// An axis-aligned rectangle in points; width and height are never negative for rectangles the
// engine builds.
struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }

    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    // Edges count as inside, so a touch on the last point of a button still hits it.
    bool contains(Point p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }

    // The overlap of both; an empty rectangle when they do not meet.
    Rectangle intersection(const Rectangle& other) const;
    // The smallest rectangle that covers both.
    Rectangle united(const Rectangle& other) const;

    // The smallest rectangle that covers every point; a zero rectangle for none.
    static Rectangle enclosing(std::span<const Point> points);

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace engine
