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

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    const auto channel = [t](Uint8 from, Uint8 to) {
        return static_cast<Uint8>(std::lround(from + (to - from) * t));
    };
    return {
        {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
        {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
         channel(a.color.a, b.color.a)},
        {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
         a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// How many tiles the quad needs along the edges a→b and c→d so that no tile is longer than the
// largest the software rasteriser draws right; a quad reaching far off the target stops at a few.
int tilesAlong(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d) {
    constexpr float kLargestTile = 256.0f;
    constexpr float kMostTiles = 16.0f;
    const float longest = std::max(std::hypot(b.position.x - a.position.x, b.position.y - a.position.y),
                                   std::hypot(d.position.x - c.position.x, d.position.y - c.position.y));
    return static_cast<int>(std::clamp(std::ceil(longest / kLargestTile), 1.0f, kMostTiles));
}

// The point at (u, v) of the quad, u across from its left edge and v down from its top.
SDL_Vertex pointOf(const GeometryBatcher::Corners& corners, float u, float v) {
    return mix(mix(corners[0], corners[1], u), mix(corners[3], corners[2], u), v);
}

}  // namespace

GeometryBatcher::GeometryBatcher(SDL_Renderer* renderer, Batching batching)
    : renderer_(renderer), batching_(batching), softwareRaster_(isSoftware(renderer)) {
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
    // SDL's software rasteriser draws a triangle spanning many hundreds of pixels wrongly and can
    // read past its buffers doing it (a small picture stretched over the screen, such as the
    // modal dim): there such a quad goes in tiles, which draw the same pixels.
    const int across = softwareRaster_ ? tilesAlong(corners[0], corners[1], corners[3], corners[2]) : 1;
    const int down = softwareRaster_ ? tilesAlong(corners[0], corners[3], corners[1], corners[2]) : 1;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            const float u0 = static_cast<float>(column) / across,
                        u1 = static_cast<float>(column + 1) / across;
            const float v0 = static_cast<float>(row) / down, v1 = static_cast<float>(row + 1) / down;
            addTriangles(batch, across == 1 && down == 1
                                    ? corners
                                    : Corners{pointOf(corners, u0, v0), pointOf(corners, u1, v0),
                                              pointOf(corners, u1, v1), pointOf(corners, u0, v1)});
        }
    }
    ++stats_.quads;
}

void GeometryBatcher::addTriangles(Batch& batch, const Corners& corners) {
    const int first = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), corners.begin(), corners.end());
    // SDL's software renderer copies two triangles that make an upright rectangle as an unturned
    // picture, so a quad turned a quarter (the picture's top edge standing upright) would come out
    // squashed; as four triangles about its middle it is drawn as triangles.
    if (softwareRaster_ && corners[0].position.x == corners[1].position.x) {
        batch.vertices.push_back(pointOf(corners, 0.5f, 0.5f));
        for (const int corner : {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}) {
            batch.indices.push_back(first + corner);
        }
        return;
    }
    // Split along the top-right to bottom-left diagonal: with the other diagonal SDL's software
    // rasteriser leaves a column of pixels uncovered between quads that share an edge.
    for (const int corner : {0, 1, 3, 1, 2, 3}) {
        batch.indices.push_back(first + corner);
    }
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
