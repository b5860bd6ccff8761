#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/BitmapFont.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct TextLayoutOptions {
    float fontSize = 12.0f;  // points; the font is scaled by fontSize / font.size()
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Center;
    // Shrink the size until the whole text fits the box, every word whole on its line; a line
    // ends inside a word only when no size lets that word fit on one.
    bool autoScale = false;
    bool wordWrap = true;
    bool kerning = true;
};

// A glyph placed in the box: its top-left corner in box coordinates and the scale to draw it at
// (its page rectangle times `scale` is its size on screen).
struct PlacedGlyph {
    const BitmapGlyph* glyph = nullptr;
    float x = 0;
    float y = 0;
    float scale = 1;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float fontSize = 0;  // the size used, smaller than asked when auto-scale shrank it
    // The union of the glyph rectangles in box coordinates (all zero for no glyphs).
    float boundsX = 0, boundsY = 0, boundsWidth = 0, boundsHeight = 0;
};

// Lays `text` out in a box of the given size. Line breaks ("\n") always break; with word wrap,
// lines break at the last blank that fits (or inside a word too long for a line). Lines that
// would fall below the box are left out, except the first. Glyphs the font lacks are skipped.
TextLayout layoutText(const BitmapFont& font, std::u32string_view text, float boxWidth, float boxHeight,
                      const TextLayoutOptions& options);

}  // namespace engine
