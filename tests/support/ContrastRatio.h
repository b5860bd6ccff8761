#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game_testing {

// How far apart two 0xRRGGBB colours read, from 1 (the same) to 21 (black on white); body text
// wants 4.5 at least.
inline double contrastRatio(std::uint32_t a, std::uint32_t b) {
    const auto channel = [](std::uint32_t rgb, int shift) {
        const double c = ((rgb >> shift) & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](std::uint32_t rgb) {
        return 0.2126 * channel(rgb, 16) + 0.7152 * channel(rgb, 8) + 0.0722 * channel(rgb, 0);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace game_testing
