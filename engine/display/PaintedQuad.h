#pragma once

#include <array>
#include <cstdint>

#include "engine/display/BlendMode.h"
#include "engine/geom/Matrix.h"
#include "engine/geom/Point.h"

namespace engine {

class Texture;

struct Vertex {
    Point position;  // local space of the object drawn
    Point texCoord;  // 0 to 1 in the texture's underlying picture
    std::uint32_t color = 0xFFFFFF;
    float alpha = 1.0f;
};

// One rectangle to draw: four corners in the order top-left, top-right, bottom-right,
// bottom-left, taken to stage space by the matrix.
struct PaintedQuad {
    std::array<Vertex, 4> vertices;
    Matrix matrix;
    const Texture* texture = nullptr;  // none: a plain coloured quad
    BlendMode blend = BlendMode::Normal;
};

}  // namespace engine
