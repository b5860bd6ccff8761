#pragma once

#include <cstdint>

namespace engine {

// Colours are 0xRRGGBB; tinting multiplies channel by channel, white leaving a colour as it is.
inline std::uint32_t multiplyColors(std::uint32_t a, std::uint32_t b) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel = (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) + 127) / 255;
        result |= channel << shift;
    }
    return result;
}

}  // namespace engine
