/*
 * Derives rectangles from two others or from a set of points by picking extreme edges, then
 * turning those edges back into a corner with a width and height.
 */
#include "engine/geom/Rectangle.h"

#include <algorithm>

namespace engine {

Rectangle Rectangle::intersection(const Rectangle& other) const {
    const float l = std::max(left(), other.left());
    const float t = std::max(top(), other.top());
    const float r = std::min(right(), other.right());
    const float b = std::min(bottom(), other.bottom());
    // Strict, so rectangles that only touch give a zero-width or zero-height result at the shared
    // edge: x from 0 to 10 and from 10 to 15 gives l = r = 10.
    if (r < l || b < t) {
        return {};
    }
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::united(const Rectangle& other) const {
    // An empty rectangle still counts with its position: {0, 0, 0, 0} united with {5, 5, 2, 2}
    // gives {0, 0, 7, 7}.
    const float l = std::min(left(), other.left());
    const float t = std::min(top(), other.top());
    return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
}

Rectangle Rectangle::enclosing(std::span<const Point> points) {
    if (points.empty()) {
        return {};
    }
    // Seeded from the first point rather than from zero, which would stretch the result to the
    // origin.
    float l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
    for (const Point& p : points.subspan(1)) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

}  // namespace engine
