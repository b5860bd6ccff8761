#pragma once

#include <cstdint>
#include <optional>

#include "Color.h"
#include "Manifest.h"

namespace assetgen {

// Relative luminance of an sRGB colour (0 for black, 1 for white), its alpha ignored.
float relativeLuminance(Color color);
// The legibility ratio of two colours, from 1 (the same) to 21 (black on white).
float contrastRatio(Color a, Color b);

// A text's letters as a reader sees them on a face: the fill, and for the stroked fonts the narrow dark rim
// drawn round every glyph, which is then what stands against the face.
struct Letter {
    Color fill;
    std::optional<Color> rim;

    // The colour that meets the face.
    Color edge() const { return rim.value_or(fill); }
};
// The game tints a whole glyph, rim included, with the text colour.
Letter letterOf(const FontSpec& font, Color textColor);

// A region of straight-alpha RGBA pixels, `stride` pixels to a row.
struct PixelArea {
    const uint8_t* rgba = nullptr;
    int stride = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
// The lowest contrast between `letter` and any pixel of the area once the face is multiplied by `tint`, as
// the game tints a picture; also the lowest alpha met, since a see-through face has no colour of its own.
struct AreaContrast {
    float ratio = 21;
    int minimumAlpha = 255;
};
AreaContrast worstContrast(const PixelArea& area, Color tint, Color letter);

}  // namespace assetgen
