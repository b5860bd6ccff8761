/*
 * Opens the hidden OpenGL window and renderer that benchmarks draw through, setting SDL's driver
 * hints before video starts.
 */
#include "GlTarget.h"

#include <SDL.h>

namespace {

// Chosen before SDL starts video: the off-screen driver gives an OpenGL context through EGL.
unsigned int offscreenVideo() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    return SDL_INIT_VIDEO;
}

}  // namespace

// The hints must precede SDL's video start, so they are set while video_, the first member, is
// initialised.
GlTarget::GlTarget() : video_(offscreenVideo()) {
    window_.reset(SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!window_) {
        engine::throwSdlError("cannot open the benchmark window");
    }
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) {
        engine::throwSdlError("cannot create the benchmark renderer");
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_.get(), &info);
    name_ = info.name;
}

void GlTarget::finish() const {
    Uint32 pixel = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    // Reading a pixel back makes SDL send its queued commands and wait for the result; 4 is the
    // row length in bytes.
    SDL_RenderReadPixels(renderer_.get(), &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}
