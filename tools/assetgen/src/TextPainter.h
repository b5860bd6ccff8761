#pragma once

#include <string>
#include <string_view>

#include "Bitmap.h"
#include "Canvas.h"
#include "Color.h"
#include "FontLibrary.h"

namespace assetgen {

struct TextStyle {
    std::string face = "display";
    float size = 16;  // points
    Color color{1, 1, 1, 1};
    float outline = 0;  // points; 0 for none
    Color outlineColor{0.1f, 0.1f, 0.2f, 1};
    float shadowDy = 0;  // points below the text; 0 for none
    Color shadowColor{0, 0, 0, 0.45f};
};

// Captions and symbols drawn with SDL_ttf into canvases.
class TextPainter {
public:
    explicit TextPainter(FontLibrary& fonts) : fonts_(fonts) {}

    // `text` centred on (cx, cy) points, shrunk to fit `maxWidth` points when it is wider (0: no limit).
    void drawCentered(Canvas& canvas, std::string_view text, const TextStyle& style, float cx, float cy,
                      float maxWidth = 0);
    // A colour emoji centred on (cx, cy), `size` points high. Returns false when the font has no such glyph.
    bool drawEmoji(Canvas& canvas, std::string_view emoji, float cx, float cy, float size);

    // The text rendered in `color` (colour glyphs keep their own colours).
    static Bitmap render(TTF_Font* font, std::string_view text, Color color);

private:
    FontLibrary& fonts_;
};

}  // namespace assetgen
