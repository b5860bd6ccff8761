#pragma once

#include <optional>

#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"

namespace engine {

// A 2D affine transformation mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty). With y growing
// downwards, positive angles turn clockwise on the screen.
struct Matrix {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Matrix identity() { return {}; }
    static Matrix translation(float dx, float dy) { return {1.0f, 0.0f, 0.0f, 1.0f, dx, dy}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    static Matrix rotation(float degrees);

    // Each of these applies its step after what the matrix already does.
    Matrix& translate(float dx, float dy);
    Matrix& scale(float sx, float sy);
    Matrix& rotate(float degrees);
    Matrix& concat(const Matrix& then);

    // The matrix that undoes this one; none when it flattens the plane (a zero scale).
    std::optional<Matrix> inverted() const;

    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rectangle transformBounds(const Rectangle& r) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// The cosine and sine of an angle in degrees, exact for quarter turns so that a turned picture's
// bounds do not pick up rounding dust.
void cosSinDegrees(float degrees, float& cosine, float& sine);

}  // namespace engine
