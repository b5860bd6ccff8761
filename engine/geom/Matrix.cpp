/*
 * Builds, combines, inverts and applies 2D affine transformations. Rotation takes its factors from
 * cosSinDegrees, and scale and rotate go through concat, which puts the new step after the
 * existing ones.
 */
#include "engine/geom/Matrix.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

void cosSinDegrees(float degrees, float& cosine, float& sine) {
    const double turns = static_cast<double>(degrees) / 90.0;
    const double quarter = std::round(turns);
    if (std::isfinite(turns) && turns == quarter) {
        // fmod comes before the cast so that huge angles fit an int, and adding 4 lifts negative
        // ones: -90 gives -1, then 3, so cosine 0 and sine -1.
        const int q = static_cast<int>(std::fmod(quarter, 4.0) + 4.0) % 4;
        constexpr std::array<float, 4> cosines{1.0f, 0.0f, -1.0f, 0.0f};
        constexpr std::array<float, 4> sines{0.0f, 1.0f, 0.0f, -1.0f};
        cosine = cosines[q];
        sine = sines[q];
        return;
    }
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    cosine = static_cast<float>(std::cos(radians));
    sine = static_cast<float>(std::sin(radians));
}

Matrix Matrix::rotation(float degrees) {
    float cosine = 1.0f, sine = 0.0f;
    cosSinDegrees(degrees, cosine, sine);
    return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}

Matrix& Matrix::translate(float dx, float dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Matrix& Matrix::scale(float sx, float sy) {
    return concat(scaling(sx, sy));
}

Matrix& Matrix::rotate(float degrees) {
    return concat(rotation(degrees));
}

// Order matters: scaling by 2, then moving by 5, takes x = 1 to 7; the reverse gives 12.
Matrix& Matrix::concat(const Matrix& m) {
    *this = Matrix{a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
                   c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    return *this;
}

std::optional<Matrix> Matrix::inverted() const {
    const float det = a * d - b * c;
    // Also refuses a determinant that overflowed or is NaN.
    if (det == 0.0f || !std::isfinite(det)) {
        return std::nullopt;
    }
    return Matrix{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rectangle Matrix::transformBounds(const Rectangle& r) const {
    // All four corners are needed: a square turned by 45 degrees has two opposite corners on one
    // vertical line.
    const std::array<Point, 4> corners{
        transformPoint({r.left(), r.top()}), transformPoint({r.right(), r.top()}),
        transformPoint({r.right(), r.bottom()}), transformPoint({r.left(), r.bottom()})};
    return Rectangle::enclosing(corners);
}

}  // namespace engine
