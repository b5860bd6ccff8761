/*
 * Turns painted quads into pixel triangles grouped by texture and replays them. The tree is
 * rendered into drawQuad() once, after which drawRecorded() can run for each frame without
 * changing anything. Batches only grow, so a second recording would add to the first.
 */
#include "FloorPainter.h"

#include <algorithm>

#include "engine/textures/Texture.h"

namespace {

// Compares the quad's bounding box with the clip, both in stage coordinates. A quad that only
// touches the edge is kept.
bool outside(const engine::PaintedQuad& quad, const engine::Rectangle& clip) {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const engine::Vertex& v : quad.vertices) {
        const engine::Point p = quad.matrix.transformPoint(v.position);
        left = first ? p.x : std::min(left, p.x);
        right = first ? p.x : std::max(right, p.x);
        top = first ? p.y : std::min(top, p.y);
        bottom = first ? p.y : std::max(bottom, p.y);
        first = false;
    }
    return right < clip.x || left > clip.x + clip.width || bottom < clip.y || top > clip.y + clip.height;
}

}  // namespace

void FloorPainter::drawQuad(const engine::PaintedQuad& quad) {
    if (!clips_.empty() && outside(quad, clips_.back())) {
        return;
    }
    engine::Matrix toPixels = quad.matrix;
    toPixels.concat(stageToPixels_);
    // Quads without a texture share the null key, which SDL_RenderGeometry accepts as plain
    // colour.
    Batch& batch = batches_[quad.texture ? quad.texture->nativeTexture() : nullptr];
    const int first = static_cast<int>(batch.vertices.size());
    for (const engine::Vertex& v : quad.vertices) {
        const engine::Point p = toPixels.transformPoint(v.position);
        batch.vertices.push_back({{p.x, p.y},
                                  {static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
                                   static_cast<Uint8>(v.color), static_cast<Uint8>(v.alpha * 255)},
                                  {v.texCoord.x, v.texCoord.y}});
    }
    // Two triangles share the edge from corner 1 to corner 3; a batch's second quad starts at 4
    // and adds 4, 5, 7, 5, 6, 7.
    for (const int corner : {0, 1, 3, 1, 2, 3}) {
        batch.indices.push_back(first + corner);
    }
}

void FloorPainter::drawRecorded(SDL_Renderer* renderer) const {
    for (const auto& [texture, batch] : batches_) {
        SDL_RenderGeometry(renderer, texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                           batch.indices.data(), static_cast<int>(batch.indices.size()));
    }
}
