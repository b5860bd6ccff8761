/*
 * Turns painted quads and clip rectangles from stage points into target pixels and queues them in
 * a GeometryBatcher. `setViewport` sets the mapping, and `begin` reads the target size that
 * culling and clipping rely on, so both come before drawing. `end` flushes the queue; until then
 * quads may not have reached SDL.
 */
#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/textures/Texture.h"

namespace engine {
namespace {

Uint8 alphaByte(float alpha) {
    // Clamping comes first because 1.5 would scale to about 382, which does not fit a byte.
    // Rounding takes 0.5 to 128.
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdlColor(std::uint32_t rgb, float alpha) {
    return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
            static_cast<Uint8>(rgb & 0xFF), alphaByte(alpha)};
}

// SDL refuses a whole batch when one coordinate strays outside 0..1 by a rounding hair.
float unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// A clip edge in whole pixels inside the target; a clip scaled to nothing (or to NaN) clips all.
int clipEdge(float pixels, int limit) {
    // Written as a negation so that NaN, which fails every comparison, lands here too. With a
    // limit of 960, -3 gives 0, 959.6 gives 960 and 1200 gives 960; the limit is tested before
    // rounding, so a huge or infinite value is never converted.
    if (!(pixels > 0.0f)) {
        return 0;
    }
    return pixels >= static_cast<float>(limit) ? limit : static_cast<int>(std::lround(pixels));
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, GeometryBatcher::Batching batching)
    : renderer_(renderer), batcher_(renderer, batching) {}

void SdlPainter::setViewport(const PixelRect& viewport, float stageWidth, float stageHeight) {
    // A stage without size gets scale 0 instead of a division by zero. Otherwise a viewport 960
    // wide at x = 10 over a 640-point stage scales by 1.5, putting stage x 100 at pixel 160.
    const float sx = stageWidth > 0.0f ? static_cast<float>(viewport.width) / stageWidth : 0.0f;
    const float sy = stageHeight > 0.0f ? static_cast<float>(viewport.height) / stageHeight : 0.0f;
    stageToPixels_ =
        Matrix{sx, 0.0f, 0.0f, sy, static_cast<float>(viewport.x), static_cast<float>(viewport.y)};
}

void SdlPainter::begin() {
    SDL_GetRendererOutputSize(renderer_, &targetWidth_, &targetHeight_);
    batcher_.begin();
}

void SdlPainter::end() {
    batcher_.flush();
}

void SdlPainter::drawQuad(const PaintedQuad& quad) {
    SDL_Texture* texture = nullptr;
    if (quad.texture) {
        texture = quad.texture->nativeTexture();
        if (!texture) {
            return;  // a texture that only lays out has nothing to show
        }
    }
    Matrix toPixels = quad.matrix;
    // The quad's own matrix applies first and the stage mapping second, so one transform takes
    // each vertex straight to pixels.
    toPixels.concat(stageToPixels_);

    GeometryBatcher::Corners corners;
    // Starting from opposite infinities lets the first corner set all four bounds. Every corner is
    // measured because rotation or a negative scale can make any of them the outermost.
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vertex& vertex = quad.vertices[i];
        const Point p = toPixels.transformPoint(vertex.position);
        corners[i] = {{p.x, p.y},
                      toSdlColor(vertex.color, vertex.alpha),
                      {unit(vertex.texCoord.x), unit(vertex.texCoord.y)}};
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Off-screen quads (the parts of a tall tower out of view) cost nothing.
    if (right <= 0.0f || bottom <= 0.0f || left >= static_cast<float>(targetWidth_) ||
        top >= static_cast<float>(targetHeight_)) {
        return;
    }
    batcher_.addQuad(texture, quad.blend, corners);
}

void SdlPainter::pushClipRect(const Rectangle& stageRect) {
    const Point topLeft = stageToPixels_.transformPoint({stageRect.left(), stageRect.top()});
    const Point bottomRight = stageToPixels_.transformPoint({stageRect.right(), stageRect.bottom()});
    // Each edge is rounded by itself and the size is their difference, so neighbouring clips that
    // share a stage edge share a pixel edge as well: 10.4 and 20.6 become 10 and 21, a width of
    // 11. An inverted rectangle ends up with size 0.
    const int x0 = clipEdge(topLeft.x, targetWidth_);
    const int y0 = clipEdge(topLeft.y, targetHeight_);
    const int x1 = clipEdge(bottomRight.x, targetWidth_);
    const int y1 = clipEdge(bottomRight.y, targetHeight_);
    batcher_.pushClip({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void SdlPainter::popClipRect() {
    batcher_.popClip();
}

}  // namespace engine
