#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static Color rgb(uint32_t hex, float alpha = 1.0f) {
        return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
    }
    // "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
    static Color parse(std::string_view text);
    // "#rrggbb": how a reader is shown the colour (alpha left out).
    std::string hex() const;

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0).
    Color shade(float amount) const;
    Color mix(const Color& other, float t) const;
};

}  // namespace assetgen
