/*
 * Measures how readable a letter colour is on a picture. Channels are linearised, weighted into a
 * luminance and compared as a ratio; worstContrast repeats this for each pixel of an area and
 * keeps the lowest result.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float relativeLuminance(Color color) {
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float contrastRatio(Color a, Color b) {
    // Sorting the luminances makes the ratio independent of argument order.
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Letter letterOf(const FontSpec& font, Color textColor) {
    if (font.style != "shadowStroke") {
        return {textColor, std::nullopt};
    }
    const Color rim = Color::parse(font.params.value("strokeColor", std::string("#2a1d4a")));
    return {textColor, Color{rim.r * textColor.r, rim.g * textColor.g, rim.b * textColor.b, 1}};
}

AreaContrast worstContrast(const PixelArea& area, Color tint, Color letter) {
    AreaContrast worst;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            // Rows step by the stride of the whole picture, so the area must lie inside it. An
            // empty area returns the defaults, 21 and 255.
            const uint8_t* p = area.rgba + (static_cast<size_t>(y) * area.stride + x) * 4;
            const Color face{p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b, 1};
            worst.ratio = std::min(worst.ratio, contrastRatio(face, letter));
            worst.minimumAlpha = std::min<int>(worst.minimumAlpha, p[3]);
        }
    }
    return worst;
}

}  // namespace assetgen
