// The bitmap fonts load in the engine and lay out text sensibly at both scales.
#include <gtest/gtest.h>

#include <optional>

#include "GeneratedAssets.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"

namespace assetgen::testing {
namespace {

// The scale lets the parser turn the pixels of the file into points, so fonts of both sets give
// measures that can be compared directly.
engine::BitmapFont loadFont(const std::string& set, const std::string& face) {
    const float scale = set == "hd" ? 2.0f : 1.0f;
    std::string error;
    std::optional<engine::BitmapFont> font = engine::BitmapFont::parse(
        readText(appDir() / "spritesheets" / set / "fonts" / (face + ".fnt")), scale, &error);
    // The function returns a font by value and has no empty result to give, so it records the
    // parser's message as a failure and then throws to end the test.
    if (!font) {
        ADD_FAILURE() << face << " in " << set << ": " << error;
        throw std::runtime_error(error);
    }
    return *font;
}

// A default of 0 by 0 stands for a page that was not found, which the caller's check on the width
// turns into a failure.
struct PageSize {
    int width = 0, height = 0;  // pixels
};

// A page of its own, or the picture of its face in the atlas it is packed into.
PageSize pageSize(const std::string& set, const FontSpec& spec, const std::string& pageFile) {
    if (spec.atlas.empty()) {
        const DecodedPng page = decodePng(appDir() / "spritesheets" / set / "fonts" / pageFile);
        return {page.width, page.height};
    }
    EXPECT_EQ(pageFile, spec.face + ".png") << "the page file names the atlas picture";
    for (const PackedPicture& picture : packedPictures(set)) {
        // Both the name and the file must match, so a face that was packed into a different atlas
        // than the manifest says is not found.
        if (picture.name == spec.face && picture.file == spec.atlas + ".png") {
            return {picture.width, picture.height};
        }
    }
    return {};
}

TEST(FontTest, EveryFontLoadsAndItsGlyphsLieOnItsPage) {
    for (const std::string set : {"sd", "hd"}) {
        const float scale = set == "hd" ? 2.0f : 1.0f;
        for (const FontSpec& spec : manifest().fonts) {
            const engine::BitmapFont font = loadFont(set, spec.face);
            EXPECT_EQ(font.face(), spec.face);
            EXPECT_FLOAT_EQ(font.size(), static_cast<float>(spec.size));
            // Only the first page is measured below, so a font that spreads over several pages
            // must stop here.
            ASSERT_EQ(font.pageFiles().size(), 1u);
            const PageSize page = pageSize(set, spec, font.pageFiles()[0]);
            ASSERT_GT(page.width, 0) << spec.face;
            EXPECT_TRUE(font.baseline() > 0 && font.baseline() <= font.lineHeight()) << spec.face;
            for (char32_t c = 0x20; c < 0x100; ++c) {
                const engine::BitmapGlyph* g = font.glyph(c);
                // Gaps are allowed in this test, which only looks at where the existing glyphs
                // lie; the next test says which characters must be there.
                if (g == nullptr) {
                    continue;
                }
                // Glyph boxes are in points and the page is in pixels. In hd a glyph at x 100 with
                // width 20 ends at (100 + 20) * 2 = 240, which must not exceed the page width.
                EXPECT_TRUE(g->x >= 0 && g->y >= 0 && (g->x + g->width) * scale <= page.width &&
                            (g->y + g->height) * scale <= page.height)
                    << spec.face << " glyph " << static_cast<uint32_t>(c);
                EXPECT_GE(g->xAdvance, 0) << spec.face;
            }
        }
    }
}

// The codes from 0x7F to 0xBF are not demanded: they are control codes and Latin-1 signs outside
// the letters. Only the hd files are read here, so a character absent from sd alone would not show
// in this test.
TEST(FontTest, FontsHoldLatin1AndTheGameSymbols) {
    for (const FontSpec& spec : manifest().fonts) {
        const engine::BitmapFont font = loadFont("hd", spec.face);
        for (char32_t c = 0x20; c <= 0x7E; ++c) {
            EXPECT_NE(font.glyph(c), nullptr) << spec.face << " lacks " << static_cast<uint32_t>(c);
        }
        for (char32_t c = 0xC0; c <= 0xFF; ++c) {
            EXPECT_NE(font.glyph(c), nullptr) << spec.face << " lacks " << static_cast<uint32_t>(c);
        }
        for (const char32_t c :
             {U'\u2026', U'\u00D7'}) {  // the ellipsis of "Loading..." texts, the multiplier's ×
            EXPECT_NE(font.glyph(c), nullptr) << spec.face << " lacks " << static_cast<uint32_t>(c);
        }
    }
}

TEST(FontTest, SampleTextLaysOutTheSameInBothSets) {
    const std::u32string sample = U"You won 1,250,000 credits!";
    engine::TextLayoutOptions options;
    options.fontSize = 16;
    // Without wrapping, and with 1000 points of room, the sample stays on one line, which the
    // height bounds below rely on.
    options.wordWrap = false;
    options.horizontalAlign = engine::HorizontalAlign::Left;
    for (const FontSpec& spec : manifest().fonts) {
        const engine::TextLayout sd =
            engine::layoutText(loadFont("sd", spec.face), sample, 1000, 100, options);
        const engine::TextLayout hd =
            engine::layoutText(loadFont("hd", spec.face), sample, 1000, 100, options);
        // One glyph per character, spaces included, means that index i is the same character in
        // both layouts when the loop below compares them.
        ASSERT_EQ(sd.glyphs.size(), sample.size()) << spec.face;
        ASSERT_EQ(hd.glyphs.size(), sd.glyphs.size()) << spec.face;
        // Ordinary text at 16 points runs about half an em per character.
        EXPECT_GT(sd.boundsWidth, sample.size() * 16 * 0.3f) << spec.face;
        // The sample has 26 characters, so at 16 points its width must lie between 26 * 16 * 0.3 =
        // 124.8 and 26 * 16 * 0.9 = 374.4.
        EXPECT_LT(sd.boundsWidth, sample.size() * 16 * 0.9f) << spec.face;
        EXPECT_GT(sd.boundsHeight, 16 * 0.5f) << spec.face;
        // The height must lie between 8 and 25.6 points, which a second line would exceed.
        EXPECT_LT(sd.boundsHeight, 16 * 1.6f) << spec.face;
        // The two sets place text alike (each rounds its advances to its own pixels), so a screen looks the
        // same on both.
        EXPECT_NEAR(hd.boundsWidth, sd.boundsWidth, 0.03f * sd.boundsWidth) << spec.face;
        // For a font described at size 32 this is 16 / 32 = 0.5 points. The tolerance below then
        // allows 0.75 points at the start of the line and 4.75 at x = 100, because the rounding of
        // each advance adds up along the line.
        const float pixel = 16.0f / spec.size;  // one standard-definition pixel at this text size
        for (size_t i = 0; i < sd.glyphs.size(); ++i) {
            EXPECT_NEAR(hd.glyphs[i].x, sd.glyphs[i].x, 1.5f * pixel + 0.04f * sd.glyphs[i].x)
                << spec.face << " glyph " << i;
        }
    }
}

}  // namespace
}  // namespace assetgen::testing
