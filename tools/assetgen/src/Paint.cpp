/*
 * Builds gradient paints as functions that turn a point into a share t between two colours. The
 * colours and geometry are copied into the function, so a Paint does not depend on its arguments
 * staying alive.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Paint Paint::vertical(Color from, Color to, float top, float bottom) {
    return linear({0, top}, {0, bottom}, from, to);
}

Paint Paint::linear(Point start, Point end, Color from, Color to) {
    const float dx = end.x - start.x, dy = end.y - start.y;
    // The lower limit avoids dividing by zero when start and end coincide.
    const float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    return Paint([=](float x, float y) {
        // Projects the point onto the line from start to end; beyond either end the colour stays
        // constant. From y = 0 to 200, y = 50 gives 50 * 200 / 40000 = 0.25.
        const float t = std::clamp(((x - start.x) * dx + (y - start.y) * dy) / lengthSquared, 0.0f, 1.0f);
        return from.mix(to, t);
    });
}

Paint Paint::radial(Point centre, float radius, Color inner, Color outer) {
    return Paint([=](float x, float y) {
        // The radius must be above zero, since it divides.
        const float t = std::clamp(std::hypot(x - centre.x, y - centre.y) / radius, 0.0f, 1.0f);
        return inner.mix(outer, t);
    });
}

}  // namespace assetgen
