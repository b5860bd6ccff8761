#pragma once

#include <functional>
#include <vector>

namespace assetgen {

struct Point {
    float x = 0, y = 0;
};

struct Bounds {
    float left = 0, top = 0, right = 0, bottom = 0;

    Bounds unite(const Bounds& other) const;
    Bounds grow(float amount) const { return {left - amount, top - amount, right + amount, bottom + amount}; }
};

// A filled region described by its signed distance (negative inside, in points) and the box that holds it.
// Distances let every shape be drawn anti-aliased, outlined or blurred into a shadow by the same code.
class Shape {
public:
    using Distance = std::function<float(float x, float y)>;

    Shape(Distance distance, Bounds bounds) : distance_(std::move(distance)), bounds_(bounds) {}

    float distance(float x, float y) const { return distance_(x, y); }
    const Bounds& bounds() const { return bounds_; }

    static Shape rect(float x, float y, float w, float h) { return roundedRect(x, y, w, h, 0); }
    static Shape roundedRect(float x, float y, float w, float h, float radius);
    static Shape circle(float cx, float cy, float radius);
    static Shape ellipse(float cx, float cy, float rx, float ry);
    static Shape polygon(std::vector<Point> points);
    static Shape star(float cx, float cy, float outer, float inner, int tips, float turnDegrees = 0);
    // A stroke of width `width` with round ends from a to b.
    static Shape capsule(Point a, Point b, float width);
    // A round-jointed line through all points.
    static Shape polyline(const std::vector<Point>& points, float width);

    Shape unite(const Shape& other) const;
    Shape subtract(const Shape& other) const;
    Shape intersect(const Shape& other) const;
    // Grows (positive) or shrinks (negative) the shape by `amount` points.
    Shape inflate(float amount) const;
    // The band of `width` points centred on the shape's edge.
    Shape outline(float width) const;
    Shape moved(float dx, float dy) const;
    // Turned about (cx, cy), clockwise in screen coordinates.
    Shape rotated(float degrees, float cx, float cy) const;
    Shape mirroredX(float axis) const;

private:
    Distance distance_;
    Bounds bounds_;
};

}  // namespace assetgen
