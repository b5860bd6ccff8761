#pragma once

#include <memory>
#include <optional>

#include "engine/textures/Texture.h"

namespace engine {

// A part of another texture, sharing its pixels (an atlas picture). `region` is in the parent's
// points; `frame`, for a picture whose transparent margins were trimmed away, is the untrimmed
// box relative to the region (frame.x is the negated left margin).
class SubTexture final : public Texture {
public:
    SubTexture(std::shared_ptr<const Texture> parent, Rectangle region, std::optional<Rectangle> frame = {});

    float width() const override { return frame_ ? frame_->width : region_.width; }
    float height() const override { return frame_ ? frame_->height : region_.height; }
    Rectangle contentArea() const override;
    Rectangle texCoords() const override { return texCoords_; }
    SDL_Texture* nativeTexture() const override { return parent_->nativeTexture(); }

    const Rectangle& region() const { return region_; }
    const std::optional<Rectangle>& frame() const { return frame_; }

private:
    std::shared_ptr<const Texture> parent_;
    Rectangle region_;
    std::optional<Rectangle> frame_;
    Rectangle texCoords_;
};

}  // namespace engine
