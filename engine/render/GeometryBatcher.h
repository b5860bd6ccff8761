#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/display/BlendMode.h"
#include "engine/render/BatchPlanner.h"
#include "engine/render/RenderStats.h"

namespace engine {

// Collects a frame's textured quads in window pixels and hands them to the GPU in
// SDL_RenderGeometry calls, one per batch of quads that share a texture, a blend mode and a clip
// rectangle. Quads that touch none of each other's pixels may be drawn out of paint order so
// that a texture's quads all over the frame share one call; the picture stays the one painting
// them in order gives.
class GeometryBatcher {
public:
    // Corners in the order top-left, top-right, bottom-right, bottom-left of the picture.
    using Corners = std::array<SDL_Vertex, 4>;

    enum class Batching {
        Reordered,   // quads move ahead past those they do not overlap
        PaintOrder,  // only consecutive quads share a call: what a frame costs unbatched
    };

    explicit GeometryBatcher(SDL_Renderer* renderer, Batching batching = Batching::Reordered);

    // Starts a frame: counters at zero, no clip.
    void begin();
    // `texture` may be null for a solid colour.
    void addQuad(SDL_Texture* texture, BlendMode blend, const Corners& corners);
    // Clips everything after it to `rect` (window pixels) intersected with the clip in force.
    void pushClip(const SDL_Rect& rect);
    void popClip();
    // Sends what is queued; call before the frame is presented or read back.
    void flush();

    RenderStats stats() const { return stats_; }

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::Normal;
        int clip = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    void addTriangles(Batch& batch, const Corners& corners);
    int batchFor(SDL_Texture* texture, BlendMode blend, const BatchPlanner::PixelBox& box);
    Batch& openBatch(SDL_Texture* texture, BlendMode blend);
    // The id of the clip in force (0: none).
    int currentClip() const;
    // The id of that clip rectangle in this frame, equal rectangles sharing one.
    int clipId(const SDL_Rect& rect);
    BatchPlanner::PixelBox drawnBox(const Corners& corners) const;
    // Drops the queued batches; clips in force stay.
    void clearBatches();

    SDL_Renderer* renderer_;
    Batching batching_;
    // SDL's software rasteriser: it needs large quads in tiles and turned ones as a fan.
    bool softwareRaster_;
    BatchPlanner planner_;
    // Batches in drawing order; those past `openBatches_` are kept for their buffers' capacity.
    std::vector<Batch> batches_;
    int openBatches_ = 0;
    // Clip rectangles by id; id 0 is the whole target.
    std::vector<SDL_Rect> clipRects_;
    std::vector<int> clipStack_;
    RenderStats stats_;
};

}  // namespace engine
