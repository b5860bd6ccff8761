/*
 * Measures how far apart two RGB colours are in luminance and looks for a darker shade of one that
 * is far enough from the other. darkenedAgainst goes through falling brightness factors, scaled
 * builds each candidate and contrast judges it.
 */
#include "widgets/ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSteps = 20;

double channel(std::uint32_t rgb, int shift) {
    const double c = static_cast<double>((rgb >> shift) & 0xFFu) / 255.0;
    // Undoes the sRGB curve, because the weights in luminance hold for linear light.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
    return 0.2126 * channel(rgb, 16) + 0.7152 * channel(rgb, 8) + 0.0722 * channel(rgb, 0);
}

std::uint32_t scaled(std::uint32_t rgb, double factor) {
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        const auto c = static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 0xFFu) * factor));
        out |= std::min<std::uint32_t>(c, 0xFFu) << shift;
    }
    return out;
}

}  // namespace

namespace ReadableColor {

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a & 0xFFFFFFu);
    const double lb = luminance(b & 0xFFFFFFu);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t darkenedAgainst(std::uint32_t color, std::uint32_t other) {
    color &= 0xFFFFFFu;
    for (int step = 0; step < kSteps; ++step) {
        // Step 0 tests the colour as it is; at step 5 the factor is 0.75, so a channel of 200
        // becomes 150.
        const std::uint32_t candidate = scaled(color, 1.0 - static_cast<double>(step) / kSteps);
        if (contrast(candidate, other) >= kReadableContrast) {
            return candidate;
        }
    }
    return 0x000000;
}

}  // namespace ReadableColor
