#include <gtest/gtest.h>

#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// Letters 8 wide with an advance of 10 on a 12-point line; a blank advances 5.
constexpr const char* kFontXml = R"(<font><info face="Wrap" size="10"/><common lineHeight="12" base="10"/>
  <pages><page id="0" file="wrap.png"/></pages><chars>
  <char id="65" x="0" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
  <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>
  </chars></font>)";

// The word that overflows had its first letters placed already: all of it goes down a line.
TEST(TextWrapTest, AWordCarriedToTheNextLineTakesItsFirstLettersAlong) {
    std::string error;
    const auto font = BitmapFont::parse(kFontXml, 1, &error);
    ASSERT_TRUE(font) << error;
    TextLayoutOptions options;
    options.fontSize = 10;
    options.horizontalAlign = HorizontalAlign::Left;
    options.verticalAlign = VerticalAlign::Top;

    // "AA A" fits 35 points; the second A of the last word does not.
    const TextLayout layout = layoutText(*font, U"AA AAA", 35, 100, options);
    ASSERT_EQ(layout.glyphs.size(), 5u);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_FLOAT_EQ(layout.glyphs[i].y, 14) << "letter " << i;
        EXPECT_FLOAT_EQ(layout.glyphs[i].x, 1 + 10.0f * static_cast<float>(i - 2)) << "letter " << i;
    }
    EXPECT_FLOAT_EQ(layout.boundsHeight, 22);
}

}  // namespace
}  // namespace engine
