/*
 * Describes shapes as signed distance functions: negative inside, zero on the edge, positive
 * outside, in the units of the coordinates. Each Shape pairs such a function with a bounding box,
 * and the combining and moving methods wrap the functions of existing shapes in a new one, leaving
 * the originals unchanged. The functions hold copies or shared point lists, so a shape stays valid
 * after its inputs are gone. Whoever adds a shape must keep the box around everything inside it,
 * and y grows downward throughout.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace assetgen {

namespace {

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Finds the nearest point of the segment by projecting onto it and clamping t to its ends. A
// segment of no length counts as a single point, with t = 0, which avoids dividing by zero.
float segmentDistance(float px, float py, Point a, Point b) {
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float pax = px - a.x, pay = py - a.y;
    const float lengthSquared = bax * bax + bay * bay;
    const float t =
        lengthSquared > 0 ? std::clamp((pax * bax + pay * bay) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return length(pax - bax * t, pay - bay * t);
}

// Needs at least one point, because it starts from the first; polygon and polyline inherit this
// condition.
Bounds boundsOf(const std::vector<Point>& points) {
    Bounds b{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

}  // namespace

Bounds Bounds::unite(const Bounds& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

Shape Shape::roundedRect(float x, float y, float w, float h, float radius) {
    const float hw = w / 2, hh = h / 2;
    // A radius above half the shorter side is cut down to it, so an oversized one gives a pill
    // shape or a circle.
    const float r = std::min({radius, hw, hh});
    const float cx = x + hw, cy = y + hh;
    return Shape(
        [=](float px, float py) {
            // Folds the point into one quadrant and measures from the centre of the corner arc.
            // For a 20 by 20 box with r = 4, a point 15 to the right of the centre has qx = 9 and
            // qy = -6, so the distance is 9 - 4 = 5; the centre itself gives -6 - 4 = -10.
            const float qx = std::abs(px - cx) - hw + r;
            const float qy = std::abs(py - cy) - hh + r;
            return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        {x, y, x + w, y + h});
}

Shape Shape::circle(float cx, float cy, float radius) {
    return Shape([=](float px, float py) { return length(px - cx, py - cy) - radius; },
                 {cx - radius, cy - radius, cx + radius, cy + radius});
}

Shape Shape::ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact on the axes and close enough elsewhere for edges one pixel wide.
    const float smaller = std::min(rx, ry);
    return Shape(
        [=](float px, float py) {
            // Both radii must be above zero, since they divide.
            const float nx = (px - cx) / rx, ny = (py - cy) / ry;
            return (length(nx, ny) - 1.0f) * smaller;
        },
        {cx - rx, cy - ry, cx + rx, cy + ry});
}

Shape Shape::polygon(std::vector<Point> points) {
    // Has to come before the move on the next line, which empties the vector.
    const Bounds bounds = boundsOf(points);
    // The points are shared because copying a shape copies its function, and each combined shape
    // holds such copies.
    auto shared = std::make_shared<const std::vector<Point>>(std::move(points));
    return Shape(
        [shared](float px, float py) {
            const std::vector<Point>& v = *shared;
            float best = std::numeric_limits<float>::max();
            bool inside = false;
            // j starts at the last point and trails i by one, so the closing edge is covered too.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                best = std::min(best, segmentDistance(px, py, v[j], v[i]));
                // Even-odd rule: a ray to the right flips `inside` at each edge it crosses. The
                // two comparisons skip horizontal edges, which would divide by zero below, and
                // count a shared corner only once.
                const bool crosses = (v[i].y > py) != (v[j].y > py);
                if (crosses && px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
                    inside = !inside;
                }
            }
            return inside ? -best : best;
        },
        bounds);
}

Shape Shape::star(float cx, float cy, float outer, float inner, int tips, float turnDegrees) {
    std::vector<Point> points;
    const float turn = turnDegrees * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < tips * 2; ++i) {
        // Starts straight up and goes clockwise, alternating between the outer and inner radius.
        // Five tips give ten points, 36 degrees apart.
        const float angle = turn - std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / tips;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return polygon(std::move(points));
}

Shape Shape::capsule(Point a, Point b, float width) {
    const float r = width / 2;
    // All points within half the width of the segment, which makes the ends round.
    return Shape(
        [=](float px, float py) { return segmentDistance(px, py, a, b) - r; },
        Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grow(r));
}

Shape Shape::polyline(const std::vector<Point>& points, float width) {
    const Bounds bounds = boundsOf(points).grow(width / 2);
    auto shared = std::make_shared<const std::vector<Point>>(points);
    const float r = width / 2;
    return Shape(
        [shared, r](float px, float py) {
            const std::vector<Point>& v = *shared;
            // The nearest segment decides, so joints and ends come out round. A single point has
            // no segment, and the distance stays so large that nothing is drawn.
            float best = std::numeric_limits<float>::max();
            for (size_t i = 1; i < v.size(); ++i) {
                best = std::min(best, segmentDistance(px, py, v[i - 1], v[i]));
            }
            return best - r;
        },
        bounds);
}

Shape Shape::unite(const Shape& other) const {
    // A point is inside when either shape contains it, so the smaller distance wins.
    return Shape(
        [a = distance_, b = other.distance_](float x, float y) { return std::min(a(x, y), b(x, y)); },
        bounds_.unite(other.bounds_));
}

Shape Shape::subtract(const Shape& other) const {
    // Negating the other distance turns that shape inside out, and the larger value keeps only
    // what lies outside it. The box stays as it was, since cutting never adds area.
    return Shape(
        [a = distance_, b = other.distance_](float x, float y) { return std::max(a(x, y), -b(x, y)); },
        bounds_);
}

Shape Shape::intersect(const Shape& other) const {
    const Bounds& o = other.bounds_;
    const Bounds both{std::max(bounds_.left, o.left), std::max(bounds_.top, o.top),
                      std::min(bounds_.right, o.right), std::min(bounds_.bottom, o.bottom)};
    return Shape(
        [a = distance_, b = other.distance_](float x, float y) { return std::max(a(x, y), b(x, y)); }, both);
}

// Shifts the edge outward: with an amount of 5, a point at distance 3 becomes -2 and lies inside.
// A negative amount shrinks the shape but leaves the box, which then is merely larger than needed.
Shape Shape::inflate(float amount) const {
    return Shape([a = distance_, amount](float x, float y) { return a(x, y) - amount; },
                 bounds_.grow(std::max(amount, 0.0f)));
}

// Keeps a band centred on the edge, half inside and half outside. For a width of 4, a distance of
// 1 gives -1 and is in the band, while -3 gives 1 and is not.
Shape Shape::outline(float width) const {
    const float half = width / 2;
    return Shape([a = distance_, half](float x, float y) { return std::abs(a(x, y)) - half; },
                 bounds_.grow(half));
}

Shape Shape::moved(float dx, float dy) const {
    // Shifts the queried point back by the offset and asks the original shape; the box moves
    // forward instead.
    return Shape([a = distance_, dx, dy](float x, float y) { return a(x - dx, y - dy); },
                 {bounds_.left + dx, bounds_.top + dy, bounds_.right + dx, bounds_.bottom + dy});
}

Shape Shape::rotated(float degrees, float cx, float cy) const {
    const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    // The turned box of the corners keeps the bounds tight enough.
    std::vector<Point> corners{{bounds_.left, bounds_.top},
                               {bounds_.right, bounds_.top},
                               {bounds_.right, bounds_.bottom},
                               {bounds_.left, bounds_.bottom}};
    for (Point& p : corners) {
        const float x = p.x - cx, y = p.y - cy;
        // The corners turn forward, clockwise for positive degrees: at 90, an offset of (1, 0)
        // becomes (0, 1), which is below the centre.
        p = {cx + x * c - y * s, cy + x * s + y * c};
    }
    return Shape(
        [a = distance_, c, s, cx, cy](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            // The inverse turn, from the rotated picture back into the original shape: at 90
            // degrees the offset (0, 1) is looked up at (1, 0). Its signs must stay opposite to
            // those used for the corners, or box and shape drift apart.
            return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
        },
        boundsOf(corners));
}

Shape Shape::mirroredX(float axis) const {
    // Left and right swap roles in the box: mirrored at 50, a span of 10 to 30 becomes 70 to 90.
    return Shape([a = distance_, axis](float x, float y) { return a(2 * axis - x, y); },
                 {2 * axis - bounds_.right, bounds_.top, 2 * axis - bounds_.left, bounds_.bottom});
}

}  // namespace assetgen
