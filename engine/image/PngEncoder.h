#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/storage/StorageStatus.h"

struct SDL_Surface;

namespace engine {

// Pixels in memory: rows from the top, 4 bytes per pixel in the order red, green, blue, alpha.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> bytes;  // width * height * 4 of them
};

// PNG bytes of the pixels, or nullopt with the reason in `error` (when given).
std::optional<std::string> encodePng(const RgbaPixels& pixels, std::string* error = nullptr);
std::optional<std::string> encodePng(SDL_Surface* surface, std::string* error = nullptr);

// Writes the PNG atomically (no half-written picture under the real name), making folders.
StorageStatus writePng(const std::filesystem::path& file, const RgbaPixels& pixels);

}  // namespace engine
