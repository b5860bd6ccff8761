// The bitmap fonts parse as BMFont XML and lay out text sensibly at both scales.
#include <gtest/gtest.h>

#include <map>

#include "GeneratedAssets.h"

namespace assetgen::testing {
namespace {

struct Glyph {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

struct LoadedFont {
    std::string face;
    int size = 0, lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::string page;
    std::map<uint32_t, Glyph> glyphs;
};

LoadedFont loadFont(const std::filesystem::path& path) {
    pugi::xml_document doc;
    LoadedFont font;
    if (!doc.load_file(path.c_str())) {
        return font;
    }
    const pugi::xml_node root = doc.child("font");
    font.face = root.child("info").attribute("face").as_string();
    font.size = root.child("info").attribute("size").as_int();
    font.lineHeight = root.child("common").attribute("lineHeight").as_int();
    font.base = root.child("common").attribute("base").as_int();
    font.scaleW = root.child("common").attribute("scaleW").as_int();
    font.scaleH = root.child("common").attribute("scaleH").as_int();
    font.page = root.child("pages").child("page").attribute("file").as_string();
    for (const pugi::xml_node c : root.child("chars").children("char")) {
        font.glyphs[c.attribute("id").as_uint()] = {
            c.attribute("x").as_int(),       c.attribute("y").as_int(),       c.attribute("width").as_int(),
            c.attribute("height").as_int(),  c.attribute("xoffset").as_int(), c.attribute("yoffset").as_int(),
            c.attribute("xadvance").as_int()};
    }
    return font;
}

// The width of a line of text in page pixels, as a text field would place it.
int layoutWidth(const LoadedFont& font, const std::u32string& text) {
    int pen = 0;
    for (const char32_t c : text) {
        pen += font.glyphs.at(static_cast<uint32_t>(c)).xadvance;
    }
    return pen;
}

TEST(FontTest, EveryFontParsesAndItsGlyphsLieOnItsPage) {
    for (const std::string set : {"sd", "hd"}) {
        for (const FontSpec& spec : manifest().fonts) {
            const std::filesystem::path folder = appDir() / "spritesheets" / set / "fonts";
            const LoadedFont font = loadFont(folder / (spec.face + ".fnt"));
            ASSERT_EQ(font.face, spec.face) << set;
            const DecodedPng page = decodePng(folder / font.page);
            ASSERT_EQ(page.width, font.scaleW) << spec.face;
            ASSERT_EQ(page.height, font.scaleH) << spec.face;
            EXPECT_GT(font.lineHeight, 0);
            EXPECT_TRUE(font.base > 0 && font.base <= font.lineHeight) << spec.face;
            for (const auto& [id, g] : font.glyphs) {
                EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= page.width &&
                            g.y + g.height <= page.height)
                    << spec.face << " glyph " << id;
                EXPECT_GE(g.xadvance, 0) << spec.face << " glyph " << id;
            }
        }
    }
}

TEST(FontTest, FontsHoldLatin1AndTheGameSymbols) {
    for (const FontSpec& spec : manifest().fonts) {
        const LoadedFont font = loadFont(appDir() / "spritesheets" / "hd" / "fonts" / (spec.face + ".fnt"));
        for (uint32_t c = 0x20; c <= 0x7E; ++c) {
            EXPECT_TRUE(font.glyphs.count(c)) << spec.face << " lacks " << c;
        }
        for (uint32_t c = 0xC0; c <= 0xFF; ++c) {
            EXPECT_TRUE(font.glyphs.count(c)) << spec.face << " lacks " << c;
        }
        for (const uint32_t c : {0x2026u, 0xD7u}) {  // the ellipsis of "Loading..." texts, the multiplier's ×
            EXPECT_TRUE(font.glyphs.count(c)) << spec.face << " lacks " << c;
        }
    }
}

TEST(FontTest, SampleTextLaysOutAtTheFontSizeAndDoublesInHighDefinition) {
    const std::u32string sample = U"You won 1,250,000 credits!";
    for (const FontSpec& spec : manifest().fonts) {
        const LoadedFont sd = loadFont(appDir() / "spritesheets" / "sd" / "fonts" / (spec.face + ".fnt"));
        const LoadedFont hd = loadFont(appDir() / "spritesheets" / "hd" / "fonts" / (spec.face + ".fnt"));
        EXPECT_EQ(sd.size, spec.size);
        EXPECT_EQ(hd.size, 2 * spec.size);
        const int width = layoutWidth(sd, sample);
        // Ordinary text runs about half an em per character.
        EXPECT_GT(width, static_cast<int>(sample.size()) * spec.size * 3 / 10) << spec.face;
        EXPECT_LT(width, static_cast<int>(sample.size()) * spec.size * 9 / 10) << spec.face;
        EXPECT_NEAR(layoutWidth(hd, sample), 2.0 * width, 0.06 * width) << spec.face;
        const Glyph& m = sd.glyphs.at('M');
        EXPECT_GT(m.height, spec.size / 2) << spec.face;
        EXPECT_LE(m.yoffset + m.height, sd.lineHeight + 2) << spec.face;
    }
}

}  // namespace
}  // namespace assetgen::testing
