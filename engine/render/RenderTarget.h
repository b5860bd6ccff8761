#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/FrameCapture.h"
#include "engine/render/SdlHandles.h"
#include "engine/runtime/StageMetrics.h"

namespace engine {

// Where frames are drawn: an SDL renderer on a window, or SDL's software renderer on an
// off-screen surface when there is no display.
class RenderTarget {
public:
    // Accelerated when the machine offers it, software otherwise; vsync when asked.
    static RenderTarget forWindow(SDL_Window* window, bool vsync);
    // Draws into memory: needs no video driver at all.
    static RenderTarget offscreen(int width, int height);

    RenderTarget(RenderTarget&&) = default;
    RenderTarget& operator=(RenderTarget&&) = delete;
    ~RenderTarget();

    SDL_Renderer* renderer() const { return renderer_.get(); }
    int width() const;
    int height() const;

    // Colours are 0xRRGGBB. Clearing ignores any clip.
    void clear(std::uint32_t color);
    void fill(const PixelRect& rect, std::uint32_t color);
    void present();
    // What has been drawn since the last clear. Read it before `present`: afterwards a window's
    // back buffer is undefined.
    FrameCapture capture() const;

private:
    RenderTarget(SdlSurfacePtr surface, SdlRendererPtr renderer);

    SdlSurfacePtr surface_;  // only off-screen; declared first so it outlives the renderer drawing into it
    SdlRendererPtr renderer_;
    // Expires before the renderer goes, telling its textures they were freed with it.
    std::shared_ptr<const void> alive_;
};

}  // namespace engine
