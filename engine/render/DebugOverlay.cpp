/*
 * Measures the frame rate and draws it, with the last stats it was given, as a line of small
 * dot-matrix characters. countFrame keeps the running count and publishes it about once a second;
 * text puts the published numbers into a line, and draw turns that line into untextured quads for
 * the batcher. Counting does not depend on visibility, so the rate is already current when the
 * overlay is switched on.
 */
#include "engine/render/DebugOverlay.h"

#include <cstdint>

namespace engine {
namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

// Each glyph is 5 rows of 3 dots, the top row in the highest bits.
std::uint16_t glyphBits(char c) {
    switch (c) {
        case '0':
            return 0b111'101'101'101'111;
        case '1':
            return 0b010'110'010'010'111;
        case '2':
            return 0b111'001'111'100'111;
        case '3':
            return 0b111'001'111'001'111;
        case '4':
            return 0b101'101'111'001'001;
        case '5':
            return 0b111'100'111'001'111;
        case '6':
            return 0b111'100'111'101'111;
        case '7':
            return 0b111'001'010'010'010;
        case '8':
            return 0b111'101'111'101'111;
        case '9':
            return 0b111'101'111'001'111;
        case 'F':
            return 0b111'100'110'100'100;
        case 'P':
            return 0b110'101'110'100'100;
        case 'S':
            return 0b011'100'010'001'110;
        case 'D':
            return 0b110'101'101'101'110;
        case 'C':
            return 0b011'100'100'100'011;
        case 'Q':
            return 0b010'101'101'110'011;
        // A blank comes here and draws nothing. So would any character newly added to text() until
        // it gets a case of its own.
        default:
            return 0;
    }
}

// The corners run clockwise from the top left, the order in which the batcher reads them. Without
// a texture the texture coordinates have no effect, so they stay 0.
void addBox(GeometryBatcher& batcher, float x, float y, float width, float height, SDL_Color color) {
    const GeometryBatcher::Corners corners = {{
        {{x, y}, color, {0, 0}},
        {{x + width, y}, color, {0, 0}},
        {{x + width, y + height}, color, {0, 0}},
        {{x, y + height}, color, {0, 0}},
    }};
    batcher.addQuad(nullptr, BlendMode::Normal, corners);
}

}  // namespace

void DebugOverlay::countFrame(double nowSeconds) {
    // A negative start means no frame has been counted yet. A clock that went backwards also
    // starts a new second, and the published rate stays as it was.
    if (secondStart_ < 0.0 || nowSeconds < secondStart_) {
        secondStart_ = nowSeconds;
        framesThisSecond_ = 0;
    } else if (nowSeconds - secondStart_ >= 1.0) {
        // The frame that ends a second is counted in the next one: with frames at 10.0, 10.5 and
        // 11.0, the third publishes 2 and the new count starts at 1. The count is not divided by
        // the time elapsed, so after a long stall it covers more than one second.
        framesPerSecond_ = framesThisSecond_;
        framesThisSecond_ = 0;
        secondStart_ = nowSeconds;
    }
    ++framesThisSecond_;
}

std::string DebugOverlay::text() const {
    return std::to_string(framesPerSecond_) + " FPS " + std::to_string(lastStats_.drawCalls) + " DC " +
           std::to_string(lastStats_.quads) + " Q";
}

void DebugOverlay::draw(GeometryBatcher& batcher, float pixelSize) const {
    if (!visible_) {
        return;
    }
    const std::string line = text();
    const float advance = (kGlyphWidth + 1) * pixelSize;
    const float margin = pixelSize * 2;
    // The background goes in first so that the dots land on top of it. At 2 pixels per dot, a line
    // of 17 characters gives a box of 8 + 17 * 8 = 144 by 8 + 10 = 18 pixels.
    addBox(batcher, 0, 0, margin * 2 + advance * static_cast<float>(line.size()),
           margin * 2 + kGlyphHeight * pixelSize, SDL_Color{0, 0, 0, 160});
    float x = margin;
    for (const char c : line) {
        const std::uint16_t bits = glyphBits(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                // The top left dot is bit 4 * 3 + 2 = 14 and the bottom right one is bit 0.
                const int bit = (kGlyphHeight - 1 - row) * kGlyphWidth + (kGlyphWidth - 1 - column);
                if (bits & (1u << bit)) {
                    addBox(batcher, x + column * pixelSize, margin + row * pixelSize, pixelSize, pixelSize,
                           SDL_Color{255, 255, 80, 255});
                }
            }
        }
        x += advance;
    }
}

}  // namespace engine
