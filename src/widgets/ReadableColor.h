#pragma once

#include <cstdint>

// Colours that a server or a machine's files choose, made to read: a text and the face under it
// need a contrast ratio of at least kReadableContrast (ratios of sRGB colours, 1 to 21). Plain
// functions, no state.
namespace ReadableColor {

inline constexpr double kReadableContrast = 4.5;
// The cream face of the packaged dialog backgrounds, where their texts stand.
inline constexpr std::uint32_t kDialogFace = 0xFDF7E7;

double contrast(std::uint32_t a, std::uint32_t b);

// `color` darkened in steps, its hue kept, until `other` reads on it or it on `other` (black at
// the latest); unchanged when it already reads.
std::uint32_t darkenedAgainst(std::uint32_t color, std::uint32_t other);

}  // namespace ReadableColor
