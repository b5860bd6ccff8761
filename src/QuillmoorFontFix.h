#pragma once

#include <optional>
#include <string_view>

// Corrects the horizontal placement of the packaged bitmap fonts' glyphs, once per run, after the
// packaged set has loaded. Fonts a machine's loader registers later keep their own placement.
class QuillmoorFontFix {
public:
    static inline bool INITIALIZED = false;

    // Sets the offset of each listed font that is registered; only the first call does anything.
    static void init();

    // Points added to the x of every glyph of the font; none for a font left as drawn.
    static std::optional<float> offsetFor(std::string_view face);
};
