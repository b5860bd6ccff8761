/*
 * Turns colour strings into float channels and back, and derives lighter, darker and in-between
 * colours, all by plain linear steps on straight channels.
 */
#include "Color.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace assetgen {

Color Color::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) {
        throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa: " + std::string(text));
    }
    if (text[0] != '#') {
        throw std::invalid_argument("colour must start with #: " + std::string(text));
    }
    // Parsing stops at the first character that is no digit, so comparing `used` with the length
    // catches a text such as "#12zz34".
    size_t used = 0;
    const std::string digits(text.substr(1));
    const unsigned long value = std::stoul(digits, &used, 16);
    if (used != digits.size()) {
        throw std::invalid_argument("colour has a non-hexadecimal digit: " + std::string(text));
    }
    if (digits.size() == 6) {
        return rgb(static_cast<uint32_t>(value));
    }
    // For "#2a1d4a80" the shift leaves 2a1d4a and the low byte 80 gives 128 / 255, about 0.5
    // alpha.
    return rgb(static_cast<uint32_t>(value >> 8), (value & 0xFF) / 255.0f);
}

Color Color::shade(float amount) const {
    if (amount >= 0) {
        return mix({1, 1, 1, a}, amount);
    }
    // The target carries this colour's own alpha, so shading never changes opacity.
    return mix({0, 0, 0, a}, -amount);
}

Color Color::mix(const Color& other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

std::string Color::hex() const {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(r * 255 + 0.5f),
                  static_cast<int>(g * 255 + 0.5f), static_cast<int>(b * 255 + 0.5f));
    return text;
}

}  // namespace assetgen
