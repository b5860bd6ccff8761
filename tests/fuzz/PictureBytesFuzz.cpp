// Any bytes as a downloaded or cached picture: either an ImageDecodeError or a picture within the
// size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/textures/DecodedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto image = engine::DecodedImage::fromBytes(std::span<const std::uint8_t>(data, size));
        if (image.width() <= 0 || image.height() <= 0 ||
            static_cast<std::uint32_t>(image.width()) > engine::DecodedImage::kMaxSide ||
            static_cast<std::uint32_t>(image.height()) > engine::DecodedImage::kMaxSide) {
            std::abort();
        }
    } catch (const engine::ImageDecodeError&) {
    }
    return 0;
}
