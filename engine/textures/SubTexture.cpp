/*
 * Works out which part of the parent's GPU picture a sub-texture shows and where it sits in its
 * own layout box.
 */
#include "engine/textures/SubTexture.h"

namespace engine {

SubTexture::SubTexture(std::shared_ptr<const Texture> parent, Rectangle region,
                       std::optional<Rectangle> frame)
    : parent_(std::move(parent)), region_(region), frame_(frame) {
    // The region is in the parent's layout space; its pixels start at the parent's content area.
    const Rectangle content = parent_->contentArea();
    // Going through the parent's own coordinates lets a sub-texture be cut from another one. In a
    // full parent 200 points wide, a region at x 50, 20 wide, gets u 0.25 and width 0.1.
    const Rectangle uv = parent_->texCoords();
    const float uPerPoint = content.width > 0.0f ? uv.width / content.width : 0.0f;
    const float vPerPoint = content.height > 0.0f ? uv.height / content.height : 0.0f;
    texCoords_ = {uv.x + (region_.x - content.x) * uPerPoint, uv.y + (region_.y - content.y) * vPerPoint,
                  region_.width * uPerPoint, region_.height * vPerPoint};
}

Rectangle SubTexture::contentArea() const {
    if (!frame_) {
        return {0.0f, 0.0f, region_.width, region_.height};
    }
    // A frame.x of -5 puts the pixels 5 points in from the left.
    return {-frame_->x, -frame_->y, region_.width, region_.height};
}

}  // namespace engine
