#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/render/SdlHandles.h"

namespace engine {

class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A PNG or JPEG decoded to RGBA pixels in memory, not yet on the GPU. Decoding needs no
// renderer, so it may run on a worker thread; only turning it into a texture must not.
class DecodedImage {
public:
    // Pictures come from the server and the cache; one whose header claims more than this is
    // refused before decoding, so a hostile picture cannot make the game allocate gigabytes.
    static constexpr std::uint32_t kMaxSide = 8192;
    static constexpr std::uint32_t kMaxPixels = 32u * 1024u * 1024u;

    // Throws ImageDecodeError naming the file or the problem.
    static DecodedImage fromFile(const std::string& path);
    static DecodedImage fromBytes(std::span<const std::uint8_t> bytes);
    // A picture of one colour (RGBA bytes), for place-holders and tests.
    static DecodedImage filled(int width, int height, std::uint32_t rgba);

    int width() const;
    int height() const;
    SDL_Surface* surface() const { return surface_.get(); }

    // Writes the picture as PNG; throws std::runtime_error when the file cannot be written.
    void savePng(const std::string& path) const;

private:
    explicit DecodedImage(SdlSurfacePtr surface);

    SdlSurfacePtr surface_;
};

}  // namespace engine
