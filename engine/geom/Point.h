/*
 * Componentwise arithmetic on pairs of floats; distance() is the length of the difference, so
 * swapping its arguments gives the same result.
 */
#pragma once

#include <cmath>

namespace engine {

// A position or offset in points.
struct Point {
    float x = 0.0f;
    float y = 0.0f;

    float length() const { return std::hypot(x, y); }

    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point p, float factor) { return {p.x * factor, p.y * factor}; }
    // Exact float comparison without tolerance, so results of different calculations may differ by
    // rounding.
    friend bool operator==(Point a, Point b) = default;
};

inline float distance(Point a, Point b) {
    return (a - b).length();
}

}  // namespace engine
