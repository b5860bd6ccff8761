#pragma once

#include <string>
#include <vector>

#include "Bitmap.h"
#include "FontLibrary.h"
#include "Manifest.h"

namespace assetgen {

struct BakedGlyph {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BakedFont {
    std::string fnt;  // BMFont XML
    Bitmap page;
    std::vector<BakedGlyph> glyphs;
    int lineHeight = 0;
};

// A line of text set in the baked font (the contact sheet's specimen).
Bitmap setLine(const BakedFont& font, const std::u32string& text);

// Rasterises one bitmap font at `scale` pixels per point: the glyphs of `glyphs` (UTF-8) that the typeface
// holds, with the style's shadow and stroke drawn into them, packed on one page cut to what the glyphs use
// (so that it packs tightly into an atlas as one picture). Metrics are in page pixels.
BakedFont bakeFont(FontLibrary& fonts, const FontSpec& spec, const std::string& glyphs, float scale);

// The code points of a UTF-8 text, in order, without repeats.
std::vector<uint32_t> codepoints(const std::string& utf8);

}  // namespace assetgen
