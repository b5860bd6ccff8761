#include "engine/render/GeometryBatcher.h"

namespace engine {
namespace {

SDL_BlendMode sdlBlendMode(BlendMode blend) {
    return blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

GeometryBatcher::GeometryBatcher(SDL_Renderer* renderer) : renderer_(renderer) {}

void GeometryBatcher::begin() {
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    stats_ = {};
    applyClip();
}

void GeometryBatcher::addQuad(SDL_Texture* texture, BlendMode blend, const Corners& corners) {
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) {
        return;  // clipped away entirely
    }
    if (!vertices_.empty() && (texture != texture_ || blend != blend_)) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    const int first = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    // Split along the top-right to bottom-left diagonal: with the other diagonal SDL's software
    // rasteriser leaves a column of pixels uncovered between quads that share an edge.
    for (const int corner : {0, 1, 3, 1, 2, 3}) {
        indices_.push_back(first + corner);
    }
    ++stats_.quads;
}

void GeometryBatcher::pushClip(const SDL_Rect& rect) {
    flush();
    SDL_Rect clip = rect;
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &rect, &clip)) {
        clip = {rect.x, rect.y, 0, 0};
    }
    if (clip.w < 0 || clip.h < 0) {
        clip.w = clip.h = 0;
    }
    clips_.push_back(clip);
    applyClip();
}

void GeometryBatcher::popClip() {
    flush();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void GeometryBatcher::flush() {
    if (vertices_.empty()) {
        return;
    }
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, sdlBlendMode(blend_));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlendMode(blend_));
    }
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void GeometryBatcher::applyClip() {
    SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace engine
