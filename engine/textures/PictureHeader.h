#pragma once

#include <cstdint>
#include <span>

namespace engine {

// What a picture's header claims before any pixel is decoded: enough to refuse a picture that
// would take more memory than the game can spare.
struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads the PNG image header or the JPEG frame header. Throws ImageDecodeError for bytes that
// are neither, or whose header is cut short or missing.
PictureHeader readPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace engine
