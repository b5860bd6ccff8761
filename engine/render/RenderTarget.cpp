#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Uint8 toByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RenderTarget::RenderTarget(SdlSurfacePtr surface, SdlRendererPtr renderer)
    : surface_(std::move(surface)), renderer_(std::move(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

RenderTarget RenderTarget::forWindow(SDL_Window* window, bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag));
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        throwSdlError("cannot create a renderer for the window");
    }
    return RenderTarget(nullptr, std::move(renderer));
}

RenderTarget RenderTarget::offscreen(int width, int height) {
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throwSdlError("cannot create the off-screen surface");
    }
    SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        throwSdlError("cannot create the software renderer");
    }
    return RenderTarget(std::move(surface), std::move(renderer));
}

int RenderTarget::width() const {
    int width = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, nullptr);
    return width;
}

int RenderTarget::height() const {
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), nullptr, &height);
    return height;
}

void RenderTarget::clear(float red, float green, float blue) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_SetRenderDrawColor(renderer_.get(), toByte(red), toByte(green), toByte(blue), 255);
    SDL_RenderClear(renderer_.get());
}

void RenderTarget::present() {
    SDL_RenderPresent(renderer_.get());
}

FrameCapture RenderTarget::capture() const {
    const int w = width();
    const int h = height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        throwSdlError("cannot read the frame back");
    }
    return FrameCapture(w, h, std::move(pixels));
}

}  // namespace engine
