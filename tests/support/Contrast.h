#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/TextField.h"

// How well a text reads on what lies under it: the contrast ratio of two sRGB colours (1 to 21;
// 4.5 is the least a small text needs), a tint laid over a picture's pixel, and every text field
// under a display object, for tests that hold a screen's texts against its faces.
namespace contrast_check {

inline double channel(std::uint32_t rgb, int shift) {
    const double c = ((rgb >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(std::uint32_t rgb) {
    return 0.2126 * channel(rgb, 16) + 0.7152 * channel(rgb, 8) + 0.0722 * channel(rgb, 0);
}

inline double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A tint multiplies the picture's pixels.
inline std::uint32_t tinted(std::uint32_t picture, std::uint32_t tint) {
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        out |= (((picture >> shift) & 0xFF) * ((tint >> shift) & 0xFF) / 255) << shift;
    }
    return out;
}

inline void collectTexts(const engine::DisplayObjectContainer& from,
                         std::vector<const engine::TextField*>& out) {
    for (int i = 0; i < from.numChildren(); ++i) {
        const auto* child = from.childAt(i).get();
        if (const auto* field = dynamic_cast<const engine::TextField*>(child)) {
            out.push_back(field);
        } else if (const auto* inner = dynamic_cast<const engine::DisplayObjectContainer*>(child)) {
            collectTexts(*inner, out);
        }
    }
}

inline std::vector<const engine::TextField*> textsUnder(const engine::DisplayObjectContainer& from) {
    std::vector<const engine::TextField*> out;
    collectTexts(from, out);
    return out;
}

}  // namespace contrast_check
