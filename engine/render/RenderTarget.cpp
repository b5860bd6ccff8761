/*
 * Wraps an SDL renderer that draws to a window or into a memory surface, and clears, fills,
 * presents and reads back through it. Both factories end in the private constructor, which turns
 * on alpha blending and registers the renderer with RendererLifetimes; the destructor takes that
 * entry out before the members go. Within a frame the order is clear, drawing, capture if wanted,
 * then present.
 */
#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include "engine/render/RendererLifetimes.h"

namespace engine {
namespace {

void setDrawColor(SDL_Renderer* renderer, std::uint32_t color) {
    // Takes the colour apart byte by byte: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
    // Alpha is fixed at 255, so a fill covers what lies beneath even though the renderer blends.
    SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 255);
}

}  // namespace

RenderTarget::RenderTarget(SdlSurfacePtr surface, SdlRendererPtr renderer)
    : surface_(std::move(surface)), renderer_(std::move(renderer)), alive_(std::make_shared<char>(0)) {
    // Goes through the member, because the parameter of nearly the same name is already empty
    // after the move.
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    RendererLifetimes::add(renderer_.get(), alive_);
}

RenderTarget::~RenderTarget() {
    // A moved-from target holds no renderer, so only the object that ended up owning it removes
    // the entry.
    if (renderer_) {
        RendererLifetimes::remove(renderer_.get());
    }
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

void RenderTarget::clear(std::uint32_t color) {
    // The clip is not put back afterwards, so fills that follow are not cut by one left from
    // earlier drawing.
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    setDrawColor(renderer_.get(), color);
    SDL_RenderClear(renderer_.get());
}

void RenderTarget::fill(const PixelRect& rect, std::uint32_t color) {
    const SDL_FRect area{static_cast<float>(rect.x), static_cast<float>(rect.y),
                         static_cast<float>(rect.width), static_cast<float>(rect.height)};
    setDrawColor(renderer_.get(), color);
    SDL_RenderFillRectF(renderer_.get(), &area);
}

void RenderTarget::present() {
    SDL_RenderPresent(renderer_.get());
}

FrameCapture RenderTarget::capture() const {
    const int w = width();
    const int h = height();
    // Widening `w` first makes the whole product a size_t. Rows are packed without padding,
    // matching the pitch of w * 4 below: 960x540 takes 2,073,600 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        throwSdlError("cannot read the frame back");
    }
    return FrameCapture(w, h, std::move(pixels));
}

}  // namespace engine
