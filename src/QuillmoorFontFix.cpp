/*
 * Shifts the glyphs of a fixed table of fonts sideways: one call walks the table and hands each
 * offset to the font registered under that name, while the lookup answers from the same table.
 */
#include "QuillmoorFontFix.h"

#include <algorithm>
#include <utility>

#include "common/GameServices.h"
#include "engine/text/FontRegistry.h"

namespace {

// The faces were drawn with their glyphs a little right of where the layout expects them.
constexpr std::pair<std::string_view, float> OFFSETS[] = {
    {"CandalShadow", -4.0f},       {"CandalShadowSmall", -3.0f},
    {"CandalShadowStroke", -5.0f}, {"CandalShadowStrokeSmall", -2.5f},
    {"CandalTiny", -1.0f},         {"Helvetica", -1.0f},
    {"Helvetica_20", -1.0f},
};

}  // namespace

std::optional<float> QuillmoorFontFix::offsetFor(std::string_view face) {
    const auto found = std::ranges::find(OFFSETS, face, &std::pair<std::string_view, float>::first);
    return found == std::end(OFFSETS) ? std::nullopt : std::optional<float>(found->second);
}

void QuillmoorFontFix::init() {
    if (INITIALIZED) {
        return;
    }
    // Set before the fonts are looked up, so a font missing now gets no second chance from a later
    // call.
    INITIALIZED = true;
    engine::FontRegistry* registry = GameServices::assets().fonts;
    for (const auto& [face, offset] : OFFSETS) {
        // The services' registry is used when present, else the shared one; a face it does not
        // hold is skipped.
        if (const auto font = (registry != nullptr ? *registry : engine::FontRegistry::shared()).font(face)) {
            font->setOffsetX(offset);
        }
    }
}
