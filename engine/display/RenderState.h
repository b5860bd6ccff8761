#pragma once

#include <cstdint>
#include <optional>

#include "engine/geom/Matrix.h"
#include "engine/geom/Rectangle.h"

namespace engine {

// What an object inherits from its ancestors when it is drawn.
struct RenderState {
    Matrix matrix;                      // the object's local space to stage space
    float alpha = 1.0f;                 // product of the alphas down the tree
    std::uint32_t tint = 0xFFFFFF;      // product of the tints down the tree, 0xRRGGBB
    std::optional<Rectangle> clipRect;  // the active clip in stage space, if any
};

}  // namespace engine
