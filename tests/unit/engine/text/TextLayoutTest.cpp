#include <gtest/gtest.h>

#include <set>

#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// A 10-point face whose letters and digits are 8 wide with an advance of 10, on a 12-point line;
// a blank and a comma advance 5. "A" followed by "B" kerns by -2.
constexpr const char* kFontXml = R"(<?xml version="1.0"?>
<font>
  <info face="Test" size="10"/>
  <common lineHeight="12" base="10" scaleW="64" scaleH="64" pages="1"/>
  <pages><page id="0" file="test_0.png"/></pages>
  <chars count="4">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="66" x="10" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>
    <char id="67" x="20" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="7"/>
    <char id="44" x="30" y="0" width="3" height="10" xoffset="1" yoffset="2" xadvance="5" page="0"/>
    <char id="48" x="40" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="49" x="50" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="50" x="0" y="20" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="53" x="10" y="20" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";

BitmapFont testFont(float textureScale = 1) {
    std::string error;
    auto font = BitmapFont::parse(kFontXml, textureScale, &error);
    EXPECT_TRUE(font) << error;
    return *font;
}

TextLayoutOptions options(HorizontalAlign h, VerticalAlign v, bool autoScale = false, float size = 10) {
    TextLayoutOptions result;
    result.fontSize = size;
    result.horizontalAlign = h;
    result.verticalAlign = v;
    result.autoScale = autoScale;
    return result;
}

TEST(BitmapFontTest, ParsesMetricsInPointsAndRejectsBrokenDescriptions) {
    const BitmapFont hd = testFont(2);
    EXPECT_EQ(hd.face(), "Test");
    EXPECT_FLOAT_EQ(hd.size(), 5);
    EXPECT_FLOAT_EQ(hd.lineHeight(), 6);
    ASSERT_NE(hd.glyph(U'A'), nullptr);
    EXPECT_FLOAT_EQ(hd.glyph(U'B')->x, 5);
    EXPECT_FLOAT_EQ(hd.kerning(U'A', U'B'), -1);
    EXPECT_EQ(hd.glyph(U'C'), nullptr) << "a glyph on a missing page is dropped";

    for (const char* broken : {"", "<font", "<font><info size='10'/><common lineHeight='12'/></font>",
                               "<font><info face='X'/><common/></font>", "\xff\xfe garbage"}) {
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(broken, 1, &error)) << broken;
        EXPECT_FALSE(error.empty());
    }
}

TEST(TextLayoutTest, AlignsInTheBox) {
    const BitmapFont font = testFont();
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float firstX;
        float firstY;
    };
    const float width = 1 + 10 - 2 + 8;  // right edge of B: its x (1 + 10 - 2) plus its width
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 1, 2},
        {HorizontalAlign::Center, VerticalAlign::Center, 1 + (100 - width) / 2, 2 + (50 - 12) / 2.0f},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 1 + 100 - width, 2 + 50 - 12},
    };
    for (const Case& c : cases) {
        const TextLayout layout = layoutText(font, U"AB", 100, 50, options(c.h, c.v));
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(layout.glyphs[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.glyphs[0].y, c.firstY);
        EXPECT_FLOAT_EQ(layout.glyphs[1].x - layout.glyphs[0].x, 8) << "kerning pulls B closer by 2";
    }
}

TEST(TextLayoutTest, BreaksLinesAndWrapsWords) {
    const BitmapFont font = testFont();
    const auto top = options(HorizontalAlign::Left, VerticalAlign::Top);

    const TextLayout broken = layoutText(font, U"A\nB", 100, 100, top);
    ASSERT_EQ(broken.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(broken.glyphs[1].x, 1);
    EXPECT_FLOAT_EQ(broken.glyphs[1].y, 12 + 2);

    // "AA AA" needs 44 points; in a 30-wide box the second word moves down whole.
    const TextLayout wrapped = layoutText(font, U"AA AA", 30, 100, top);
    ASSERT_EQ(wrapped.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(wrapped.glyphs[2].x, 1);
    EXPECT_FLOAT_EQ(wrapped.glyphs[2].y, 14);
    EXPECT_FLOAT_EQ(wrapped.glyphs[3].x, 11);

    // A word longer than the line breaks inside itself.
    const TextLayout longWord = layoutText(font, U"AAAA", 25, 100, top);
    ASSERT_EQ(longWord.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(longWord.glyphs[2].y, 14);

    // Lines below the box are left out, the first one always shows.
    EXPECT_EQ(layoutText(font, U"A\nA\nA", 100, 25, top).glyphs.size(), 2u);
    EXPECT_EQ(layoutText(font, U"A\nA", 100, 5, top).glyphs.size(), 1u);
}

TEST(TextLayoutTest, AutoScaleShrinksUntilTheTextFits) {
    const BitmapFont font = testFont();
    const auto shrink = options(HorizontalAlign::Left, VerticalAlign::Top, true, 20);
    // At 20 points "AB" is 34 wide; a 20-wide, one-line box needs 11 points or less.
    const TextLayout layout = layoutText(font, U"AB", 20, 13, shrink);
    EXPECT_LE(layout.fontSize, 11);
    EXPECT_GE(layout.fontSize, 10);
    EXPECT_LE(layout.boundsX + layout.boundsWidth, 20.001f);
    EXPECT_EQ(layout.glyphs.size(), 2u);

    const TextLayout roomy = layoutText(font, U"AB", 200, 100, shrink);
    EXPECT_FLOAT_EQ(roomy.fontSize, 20);
    EXPECT_FLOAT_EQ(roomy.glyphs[0].scale, 2);
}

std::set<float> lineTops(const TextLayout& layout) {
    std::set<float> tops;
    for (const PlacedGlyph& placed : layout.glyphs) {
        tops.insert(placed.y);
    }
    return tops;
}

TEST(TextLayoutTest, AutoScaleShrinksAWordOntoOneLineBeforeALineMayEndInsideIt) {
    const BitmapFont font = testFont();
    const auto shrink = options(HorizontalAlign::Center, VerticalAlign::Center, true, 12);
    // At 12 points "1,250,000" would break after "1,250," and both lines would fit the box's
    // height; whole, it needs 7 points to fit 60 across (its right edge is at 79 at 10 points).
    const TextLayout number = layoutText(font, U"1,250,000", 60, 30, shrink);
    EXPECT_FLOAT_EQ(number.fontSize, 7);
    EXPECT_EQ(number.glyphs.size(), 9u);
    EXPECT_EQ(lineTops(number).size(), 1u);
    EXPECT_LE(number.boundsWidth, 60.001f);

    // Words with blanks between them still wrap at a blank at the size asked.
    const TextLayout words =
        layoutText(font, U"AA AA", 30, 30, options(HorizontalAlign::Left, VerticalAlign::Top, true, 10));
    EXPECT_FLOAT_EQ(words.fontSize, 10);
    EXPECT_EQ(lineTops(words).size(), 2u);

    // A word too long for a line even at the smallest size breaks, at the largest size that fits.
    const TextLayout endless = layoutText(font, std::u32string(40, U'A'), 20, 100, shrink);
    EXPECT_GT(endless.fontSize, 1);
    EXPECT_GT(lineTops(endless).size(), 1u);
    EXPECT_EQ(endless.glyphs.size(), 40u);
}

TEST(TextLayoutTest, FontOffsetMovesEveryGlyphAndUnknownGlyphsAreSkipped) {
    BitmapFont font = testFont();
    const auto top = options(HorizontalAlign::Left, VerticalAlign::Top);
    const TextLayout before = layoutText(font,
                                         U"A?B\n\xFFFD"
                                         "A",
                                         100, 100, top);
    font.setOffsetX(-4);
    const TextLayout after = layoutText(font,
                                        U"A?B\n\xFFFD"
                                        "A",
                                        100, 100, top);
    ASSERT_EQ(before.glyphs.size(), 3u);
    ASSERT_EQ(after.glyphs.size(), 3u);
    for (std::size_t i = 0; i < before.glyphs.size(); ++i) {
        EXPECT_FLOAT_EQ(after.glyphs[i].x - before.glyphs[i].x, -4);
    }
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB0"),
              (std::u32string{U'a', 0xE9, 0x20AC, 0x1F3B0}));
    EXPECT_EQ(decodeUtf8("\xC3"), std::u32string{0xFFFD});
    EXPECT_EQ(decodeUtf8("\xC0\xAF"
                         "b"),
              (std::u32string{0xFFFD, 0xFFFD, U'b'}));
    EXPECT_EQ(encodeUtf8(decodeUtf8("caf\xC3\xA9 \xF0\x9F\x8E\xB0")), "caf\xC3\xA9 \xF0\x9F\x8E\xB0");
}

}  // namespace
}  // namespace engine
