#pragma once

#include <memory>

#include "engine/display/Quad.h"

namespace engine {

class Texture;

// A texture shown as a quad, sized in points by the texture unless told otherwise. The quad's
// colour tints the picture (white shows it as it is). An image without a texture draws nothing.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> texture) {
        return std::make_shared<Image>(std::move(texture));
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Keeps the current size; readjustSize takes the new texture's.
    void setTexture(std::shared_ptr<Texture> texture);
    void readjustSize();

    void render(Painter& painter, const RenderState& state) const override;

protected:
    PaintedQuad paintedQuad() const override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
