/*
 * Draws a texture over a quad whose size is independent of it: the constructor and readjustSize
 * take the texture's size, while setTexture leaves the quad as it is. When drawn, the texture's
 * content area is scaled to the quad's current size.
 */
#include "engine/display/Image.h"

#include "engine/textures/Texture.h"

namespace engine {

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0.0f, texture ? texture->height() : 0.0f),
      texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    if (texture != texture_) {
        texture_ = std::move(texture);
        requestRedraw();
    }
}

void Image::readjustSize() {
    if (texture_) {
        setSize(texture_->width(), texture_->height());
    } else {
        setSize(0.0f, 0.0f);
    }
}

void Image::render(Painter& painter, const RenderState& state) const {
    // paintedQuad reads the texture without a null check, so drawing must stop here when there is
    // none.
    if (texture_) {
        Quad::render(painter, state);
    }
}

PaintedQuad Image::paintedQuad() const {
    PaintedQuad quad = Quad::paintedQuad();
    quad.texture = texture_.get();
    // A trimmed picture covers only part of its frame; stretch that part with the quad.
    const float sx = texture_->width() != 0.0f ? quadWidth() / texture_->width() : 0.0f;
    const float sy = texture_->height() != 0.0f ? quadHeight() / texture_->height() : 0.0f;
    const Rectangle area = texture_->contentArea();
    const Rectangle uv = texture_->texCoords();
    const std::array<Point, 4> corners{Point{area.left(), area.top()}, Point{area.right(), area.top()},
                                       Point{area.right(), area.bottom()}, Point{area.left(), area.bottom()}};
    const std::array<Point, 4> texCoords{Point{uv.left(), uv.top()}, Point{uv.right(), uv.top()},
                                         Point{uv.right(), uv.bottom()}, Point{uv.left(), uv.bottom()}};
    // Both arrays run top left, top right, bottom right, bottom left, so each corner keeps its own
    // texture coordinate. For a texture 100 wide on a quad 200 wide, sx is 2 and content from 10
    // to 60 is drawn from 20 to 120.
    for (std::size_t i = 0; i < quad.vertices.size(); ++i) {
        quad.vertices[i].position = Point{corners[i].x * sx, corners[i].y * sy};
        quad.vertices[i].texCoord = texCoords[i];
    }
    return quad;
}

}  // namespace engine
