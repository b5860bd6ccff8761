/*
 * Holds a frame's pixels, reads single ones and writes them all out as a PNG. The constructor
 * checks the buffer's size against the dimensions, and both pixel and savePng rely on that check
 * when they index or wrap the buffer.
 */
#include "engine/render/FrameCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/render/SdlHandles.h"

namespace engine {

FrameCapture::FrameCapture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    // Tests rgba_ because the parameter has been moved from. The signs come first, as a negative
    // size would turn huge in the cast.
    if (width_ < 0 || height_ < 0 || rgba_.size() != static_cast<std::size_t>(width_) * height_ * 4) {
        throw std::invalid_argument("frame capture size does not match its pixels");
    }
}

Rgba FrameCapture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    // In a frame 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void FrameCapture::savePng(const std::string& path) const {
    // The surface only borrows the pixels; IMG_SavePNG does not change them.
    const SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throwSdlError("cannot wrap the frame for " + path);
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throwSdlError("cannot write the screenshot " + path);
    }
}

}  // namespace engine
