#pragma once

#include "Canvas.h"
#include "Color.h"
#include "Shape.h"

namespace assetgen {

// The house look shared by every routine: soft drop shadow, top-lit gradient, darker rim and a gloss.
struct BevelStyle {
    float rim = 1.5f;         // outline width in points; 0 for none
    float shadowBlur = 1.5f;  // 0 for no shadow
    float shadowDy = 1.0f;
    float gloss = 0.4f;  // 0 for none
    float lift = 0.25f;  // how much lighter the top is than the bottom
};

void bevel(Canvas& canvas, const Shape& shape, Color base, const BevelStyle& style = {});

// The rim of the shape in `color`, then the shape filled with a top-lit gradient of `base`.
void flatBevel(Canvas& canvas, const Shape& shape, Color base, Color rim, float rimWidth);

// Shapes of the house icons, in a box of `size` points at (x, y).
Shape coinShape(float cx, float cy, float r);
void drawCoin(Canvas& canvas, float cx, float cy, float r);
void drawStar(Canvas& canvas, float cx, float cy, float r, Color fill, Color rim, bool shine = true);

}  // namespace assetgen
