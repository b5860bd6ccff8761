#include "engine/render/GeometryBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_BlendMode sdlBlendMode(BlendMode blend) {
    return blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

GeometryBatcher::GeometryBatcher(SDL_Renderer* renderer, Batching batching)
    : renderer_(renderer), batching_(batching) {
    begin();
}

void GeometryBatcher::begin() {
    stats_ = {};
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    clipRects_.assign(1, SDL_Rect{0, 0, width, height});
    clipStack_.clear();
    clearBatches();
}

void GeometryBatcher::clearBatches() {
    const SDL_Rect& target = clipRects_.front();
    planner_.begin(target.w, target.h);
    for (int i = 0; i < openBatches_; ++i) {
        batches_[i].vertices.clear();
        batches_[i].indices.clear();
    }
    openBatches_ = 0;
}

void GeometryBatcher::addQuad(SDL_Texture* texture, BlendMode blend, const Corners& corners) {
    const BatchPlanner::PixelBox box = drawnBox(corners);
    if (box.empty()) {
        return;  // clipped away entirely, or off the target
    }
    Batch& batch = batches_[batchFor(texture, blend, box)];
    const int first = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), corners.begin(), corners.end());
    // Split along the top-right to bottom-left diagonal: with the other diagonal SDL's software
    // rasteriser leaves a column of pixels uncovered between quads that share an edge.
    for (const int corner : {0, 1, 3, 1, 2, 3}) {
        batch.indices.push_back(first + corner);
    }
    ++stats_.quads;
}

int GeometryBatcher::batchFor(SDL_Texture* texture, BlendMode blend, const BatchPlanner::PixelBox& box) {
    const int clip = currentClip();
    if (batching_ == Batching::PaintOrder) {
        if (openBatches_ > 0) {
            const Batch& last = batches_[openBatches_ - 1];
            if (last.texture == texture && last.blend == blend && last.clip == clip) {
                return openBatches_ - 1;
            }
        }
        openBatch(texture, blend);
        return openBatches_ - 1;
    }
    const int batch = planner_.place({texture, blend, clip}, box);
    if (batch == openBatches_) {
        openBatch(texture, blend);
    }
    return batch;
}

GeometryBatcher::Batch& GeometryBatcher::openBatch(SDL_Texture* texture, BlendMode blend) {
    if (openBatches_ == static_cast<int>(batches_.size())) {
        batches_.emplace_back();
    }
    Batch& batch = batches_[openBatches_++];
    batch.texture = texture;
    batch.blend = blend;
    batch.clip = currentClip();
    return batch;
}

BatchPlanner::PixelBox GeometryBatcher::drawnBox(const Corners& corners) const {
    float left = corners[0].position.x, right = left;
    float top = corners[0].position.y, bottom = top;
    for (const SDL_Vertex& corner : corners) {
        left = std::min(left, corner.position.x);
        right = std::max(right, corner.position.x);
        top = std::min(top, corner.position.y);
        bottom = std::max(bottom, corner.position.y);
    }
    if (!(left <= right) || !(top <= bottom)) {
        return {};  // a corner that is not a number draws nothing anyone can rely on
    }
    // Whole pixels the quad may touch, cut to the clip in force.
    const SDL_Rect& clip = clipRects_[currentClip()];
    const auto cut = [](float edge, int low, int high) {
        return static_cast<int>(std::clamp(edge, static_cast<float>(low), static_cast<float>(high)));
    };
    return {cut(std::floor(left), clip.x, clip.x + clip.w), cut(std::floor(top), clip.y, clip.y + clip.h),
            cut(std::ceil(right), clip.x, clip.x + clip.w), cut(std::ceil(bottom), clip.y, clip.y + clip.h)};
}

void GeometryBatcher::pushClip(const SDL_Rect& rect) {
    SDL_Rect clip = rect;
    const SDL_Rect& outer = clipRects_[currentClip()];
    if (!SDL_IntersectRect(&outer, &rect, &clip)) {
        clip = {rect.x, rect.y, 0, 0};
    }
    clipStack_.push_back(clipId(clip));
}

void GeometryBatcher::popClip() {
    if (!clipStack_.empty()) {
        clipStack_.pop_back();
    }
}

int GeometryBatcher::currentClip() const {
    return clipStack_.empty() ? 0 : clipStack_.back();
}

int GeometryBatcher::clipId(const SDL_Rect& rect) {
    const auto found = std::find_if(clipRects_.begin(), clipRects_.end(),
                                    [&rect](const SDL_Rect& known) { return sameRect(known, rect); });
    if (found != clipRects_.end()) {
        return static_cast<int>(found - clipRects_.begin());
    }
    clipRects_.push_back(rect);
    return static_cast<int>(clipRects_.size()) - 1;
}

void GeometryBatcher::flush() {
    for (int i = 0; i < openBatches_; ++i) {
        const Batch& batch = batches_[i];
        SDL_RenderSetClipRect(renderer_, batch.clip == 0 ? nullptr : &clipRects_[batch.clip]);
        if (batch.texture) {
            SDL_SetTextureBlendMode(batch.texture, sdlBlendMode(batch.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, sdlBlendMode(batch.blend));
        }
        SDL_RenderGeometry(renderer_, batch.texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
        ++stats_.drawCalls;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearBatches();
}

}  // namespace engine
