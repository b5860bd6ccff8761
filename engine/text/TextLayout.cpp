#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;  // right edge of the last glyph, in font units
};

constexpr float kMinimumAutoScaleSize = 1.0f;

struct Arrangement {
    bool fits = true;
    bool breaksAWord = false;  // a line ends inside a word that had no blank to wrap at
};

// Arranges the text at one size, in font units. Says whether it fits the box (only meaningful
// for auto-scale).
Arrangement arrangeLines(const BitmapFont& font, std::u32string_view text, float scale, float boxWidth,
                         float boxHeight, const TextLayoutOptions& options, std::vector<Line>& lines) {
    const float containerWidth = boxWidth / scale;
    const float containerHeight = boxHeight / scale;
    const float lineHeight = font.lineHeight();
    bool fits = true;
    bool breaksAWord = false;

    lines.clear();
    lines.emplace_back();
    float penX = 0;
    float penY = 0;
    std::size_t lastBlankIndex = 0;  // glyph count of the line up to its last blank, 0 = none
    char32_t previous = 0;

    auto lineFits = [&](float y) { return y + lineHeight <= containerHeight + 0.001f; };
    auto startLine = [&] {
        penY += lineHeight;
        penX = 0;
        lastBlankIndex = 0;
        previous = 0;
        if (!lineFits(penY)) {
            fits = false;
        }
        lines.emplace_back();
    };

    for (const char32_t c : text) {
        if (c == U'\n') {
            startLine();
            continue;
        }
        const BitmapGlyph* glyph = font.glyph(c);
        if (!glyph) {
            continue;
        }
        if (options.kerning && previous != 0) {
            penX += font.kerning(previous, c);
        }
        const bool isBlank = c == U' ' || c == U'\t';
        const float right = penX + glyph->xOffset + glyph->width;
        if (!isBlank && right > containerWidth + 0.001f && !lines.back().glyphs.empty()) {
            if (!options.wordWrap) {
                fits = false;
            } else {
                // Carry the unfinished word to the next line, or break inside it when it has no blank.
                Line& current = lines.back();
                std::vector<PlacedGlyph> carried;
                breaksAWord = breaksAWord || lastBlankIndex == 0;
                if (lastBlankIndex > 0) {
                    carried.assign(current.glyphs.begin() + static_cast<std::ptrdiff_t>(lastBlankIndex),
                                   current.glyphs.end());
                    current.glyphs.resize(lastBlankIndex);
                    // Trailing blanks do not count towards the line's width.
                    while (!current.glyphs.empty() && (current.glyphs.back().glyph->id == U' ' ||
                                                       current.glyphs.back().glyph->id == U'\t')) {
                        current.glyphs.pop_back();
                    }
                }
                startLine();
                if (!carried.empty()) {
                    const float shift = carried.front().x - carried.front().glyph->xOffset;
                    for (PlacedGlyph placed : carried) {
                        placed.x -= shift;
                        placed.y = penY + placed.glyph->yOffset;
                        lines.back().glyphs.push_back(placed);
                    }
                    const PlacedGlyph& last = lines.back().glyphs.back();
                    penX = last.x - last.glyph->xOffset + last.glyph->xAdvance;
                }
            }
        }
        if (isBlank && lines.back().glyphs.empty() && lines.size() > 1 && options.wordWrap && penX == 0) {
            continue;  // a wrapped line does not start with a blank
        }
        PlacedGlyph placed;
        placed.glyph = glyph;
        placed.x = penX + glyph->xOffset;
        placed.y = penY + glyph->yOffset;
        lines.back().glyphs.push_back(placed);
        if (isBlank) {
            lastBlankIndex = lines.back().glyphs.size();
        }
        penX += glyph->xAdvance;
        previous = c;
    }
    if (!lineFits(0)) {
        fits = false;
    }
    for (Line& line : lines) {
        line.width = 0;
        for (const PlacedGlyph& placed : line.glyphs) {
            line.width = std::max(line.width, placed.x + placed.glyph->width);
        }
        const float minX = line.glyphs.empty() ? 0 : std::min(0.0f, line.glyphs.front().x);
        if (line.width - minX > containerWidth + 0.001f) {
            fits = false;
        }
    }
    return {fits, breaksAWord};
}

struct Shrunk {
    float fontSize = 0;  // the last size tried, with the lines arranged at it
    bool fits = false;
};

// Shrinks one point at a time from `largest` until the text fits, with every word whole on its
// line when asked, or the smallest size is reached.
Shrunk shrink(const BitmapFont& font, std::u32string_view text, float largest, float boxWidth,
              float boxHeight, const TextLayoutOptions& options, bool wholeWords, std::vector<Line>& lines) {
    for (float fontSize = largest;; fontSize -= 1.0f) {
        const Arrangement arranged =
            arrangeLines(font, text, fontSize / font.size(), boxWidth, boxHeight, options, lines);
        if (arranged.fits && !(wholeWords && arranged.breaksAWord)) {
            return {fontSize, true};
        }
        if (fontSize - 1.0f < kMinimumAutoScaleSize) {
            return {fontSize, false};
        }
    }
}

// The size the text is laid out at, with `lines` arranged at it. A number or a word broken over
// two lines reads as two ("1,250,0" above "00"), so auto-scale shrinks a word onto one line
// before it lets a line end inside it.
float arrangedSize(const BitmapFont& font, std::u32string_view text, float boxWidth, float boxHeight,
                   const TextLayoutOptions& options, std::vector<Line>& lines) {
    const float largest = options.fontSize > 0 ? options.fontSize : font.size();
    if (!options.autoScale) {
        arrangeLines(font, text, largest / font.size(), boxWidth, boxHeight, options, lines);
        return largest;
    }
    if (const Shrunk whole = shrink(font, text, largest, boxWidth, boxHeight, options, true, lines);
        whole.fits) {
        return whole.fontSize;
    }
    return shrink(font, text, largest, boxWidth, boxHeight, options, false, lines).fontSize;
}

}  // namespace

TextLayout layoutText(const BitmapFont& font, std::u32string_view text, float boxWidth, float boxHeight,
                      const TextLayoutOptions& options) {
    TextLayout layout;
    std::vector<Line> lines;
    const float fontSize = arrangedSize(font, text, boxWidth, boxHeight, options, lines);
    layout.fontSize = fontSize;
    const float scale = fontSize / font.size();
    const float containerWidth = boxWidth / scale;
    const float containerHeight = boxHeight / scale;

    // Lines below the box are left out; the first always shows.
    std::size_t shownLines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && (static_cast<float>(i) + 1) * font.lineHeight() > containerHeight + 0.001f) {
            break;
        }
        shownLines = i + 1;
    }
    const float textHeight = static_cast<float>(shownLines) * font.lineHeight();
    float yOffset = 0;
    if (options.verticalAlign == VerticalAlign::Center) {
        yOffset = (containerHeight - textHeight) / 2;
    } else if (options.verticalAlign == VerticalAlign::Bottom) {
        yOffset = containerHeight - textHeight;
    }

    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (std::size_t i = 0; i < shownLines; ++i) {
        const Line& line = lines[i];
        float xOffset = 0;
        if (options.horizontalAlign == HorizontalAlign::Center) {
            xOffset = (containerWidth - line.width) / 2;
        } else if (options.horizontalAlign == HorizontalAlign::Right) {
            xOffset = containerWidth - line.width;
        }
        for (const PlacedGlyph& placed : line.glyphs) {
            PlacedGlyph out = placed;
            // The face's offset corrects its glyph art, so it applies after alignment.
            out.x = (placed.x + xOffset + font.offsetX()) * scale;
            out.y = (placed.y + yOffset) * scale;
            out.scale = scale;
            if (placed.glyph->width > 0 && placed.glyph->height > 0) {
                const float right = out.x + placed.glyph->width * scale;
                const float bottom = out.y + placed.glyph->height * scale;
                if (!any) {
                    minX = out.x, minY = out.y, maxX = right, maxY = bottom;
                    any = true;
                } else {
                    minX = std::min(minX, out.x), minY = std::min(minY, out.y);
                    maxX = std::max(maxX, right), maxY = std::max(maxY, bottom);
                }
                layout.glyphs.push_back(out);
            }
        }
    }
    if (any) {
        layout.boundsX = minX;
        layout.boundsY = minY;
        layout.boundsWidth = maxX - minX;
        layout.boundsHeight = maxY - minY;
    }
    return layout;
}

}  // namespace engine
