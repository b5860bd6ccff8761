#include "FloorPainter.h"

#include "engine/textures/Texture.h"

void FloorPainter::drawQuad(const engine::PaintedQuad& quad) {
    engine::Matrix toPixels = quad.matrix;
    toPixels.concat(stageToPixels_);
    Batch& batch = batches_[quad.texture ? quad.texture->nativeTexture() : nullptr];
    const int first = static_cast<int>(batch.vertices.size());
    for (const engine::Vertex& v : quad.vertices) {
        const engine::Point p = toPixels.transformPoint(v.position);
        batch.vertices.push_back({{p.x, p.y},
                                  {static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
                                   static_cast<Uint8>(v.color), static_cast<Uint8>(v.alpha * 255)},
                                  {v.texCoord.x, v.texCoord.y}});
    }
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
