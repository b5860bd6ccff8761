/*
 * Draws a rectangle with a colour at each corner. The setters store the unscaled size and colours
 * and ask for a redraw; render takes the plain quad from paintedQuad, applies the inherited tint,
 * alpha and matrix, and passes it to the painter.
 */
#include "engine/display/Quad.h"

#include "engine/display/Color.h"
#include "engine/display/Painter.h"
#include "engine/display/RenderState.h"

namespace engine {

Quad::Quad(float width, float height, std::uint32_t color) : quadWidth_(width), quadHeight_(height) {
    setColor(color);
}

void Quad::setSize(float width, float height) {
    if (width != quadWidth_ || height != quadHeight_) {
        quadWidth_ = width;
        quadHeight_ = height;
        requestRedraw();
    }
}

void Quad::setColor(std::uint32_t color) {
    // The mask keeps the low 24 bits, so an alpha byte in the argument is ignored.
    colors_.fill(color & 0xFFFFFF);
    requestRedraw();
}

void Quad::setVertexColor(Corner corner, std::uint32_t color) {
    colors_[corner] = color & 0xFFFFFF;
    requestRedraw();
}

std::shared_ptr<DisplayObject> Quad::hitTest(Point localPoint) {
    return hitTestRect(localPoint, {0.0f, 0.0f, quadWidth_, quadHeight_});
}

Rectangle Quad::boundsThrough(const Matrix& localToTarget) const {
    return localToTarget.transformBounds({0.0f, 0.0f, quadWidth_, quadHeight_});
}

PaintedQuad Quad::paintedQuad() const {
    PaintedQuad quad;
    // The order must match the Corner enum, because colors_ is read with the same index below.
    const std::array<Point, 4> corners{Point{0.0f, 0.0f}, Point{quadWidth_, 0.0f},
                                       Point{quadWidth_, quadHeight_}, Point{0.0f, quadHeight_}};
    const std::array<Point, 4> texCoords{Point{0.0f, 0.0f}, Point{1.0f, 0.0f}, Point{1.0f, 1.0f},
                                         Point{0.0f, 1.0f}};
    for (std::size_t i = 0; i < quad.vertices.size(); ++i) {
        quad.vertices[i] = Vertex{corners[i], texCoords[i], colors_[i], 1.0f};
    }
    return quad;
}

void Quad::render(Painter& painter, const RenderState& state) const {
    // This is a fresh copy, so tint and alpha are applied once per render and do not build up in
    // the stored colours.
    PaintedQuad quad = paintedQuad();
    for (Vertex& vertex : quad.vertices) {
        vertex.color = multiplyColors(vertex.color, state.tint);
        vertex.alpha *= state.alpha;
    }
    quad.matrix = state.matrix;
    painter.drawQuad(quad);
}

}  // namespace engine
