#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/display/BlendMode.h"
#include "engine/render/RenderStats.h"

namespace engine {

// Collects textured quads in window pixels and hands consecutive quads that share a texture,
// a blend mode and a clip rectangle to the GPU in one SDL_RenderGeometry call.
class GeometryBatcher {
public:
    // Corners in the order top-left, top-right, bottom-right, bottom-left of the picture.
    using Corners = std::array<SDL_Vertex, 4>;

    explicit GeometryBatcher(SDL_Renderer* renderer);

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
    void applyClip();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    RenderStats stats_;
};

}  // namespace engine
