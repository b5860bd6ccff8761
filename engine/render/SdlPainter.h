#pragma once

#include "engine/display/Painter.h"
#include "engine/geom/Matrix.h"
#include "engine/render/GeometryBatcher.h"
#include "engine/render/RenderStats.h"
#include "engine/runtime/StageMetrics.h"

namespace engine {

// Draws the display tree with SDL_RenderGeometry: every quad fully transformed (rotation, scale,
// pivot) and mapped from stage points into the letterboxed viewport, tinted and faded by its
// vertex colours, in batches of quads that share a texture and blending (see GeometryBatcher).
class SdlPainter final : public Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer,
                        GeometryBatcher::Batching batching = GeometryBatcher::Batching::Reordered);

    // Where the stage (stageWidth × stageHeight points) lies in the target, in pixels.
    void setViewport(const PixelRect& viewport, float stageWidth, float stageHeight);
    const Matrix& stageToPixels() const { return stageToPixels_; }

    // A frame: counters at zero, nothing clipped; `end` sends what is still queued.
    void begin();
    void end();

    void drawQuad(const PaintedQuad& quad) override;
    void pushClipRect(const Rectangle& stageRect) override;
    void popClipRect() override;

    RenderStats stats() const { return batcher_.stats(); }
    // For drawing in target pixels (the debug overlay).
    GeometryBatcher& batcher() { return batcher_; }

private:
    SDL_Renderer* renderer_;
    GeometryBatcher batcher_;
    Matrix stageToPixels_;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

}  // namespace engine
