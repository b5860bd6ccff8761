#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/TextField.h"
#include "widgets/ReadableColor.h"

// How well a text reads on what lies under it, for tests that hold a screen's texts against its
// faces: the game's own contrast ratio, a tint laid over a picture's pixel, and every text field
// under a display object.
namespace contrast_check {

using ReadableColor::contrast;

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
