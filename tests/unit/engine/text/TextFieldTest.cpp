/*
 * Checks how a text field turns its string into textured quads, through both a full render pass
 * and the direct glyph query. A fixture registers a small two-letter font and builds a 40 × 20
 * field showing "AB" in red. The tests then render it into a painter that collects quads, or
 * change alignment, font offset and font name and look again. The expected numbers follow from the
 * font's 10-point advance, 8-point letters and zero offsets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display/Painter.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "support/QuadCollector.h"

namespace engine {
namespace {

class PageTexture : public Texture {
public:
    // Texture coordinates are fractions of this size, so the 64 × 32 page is what turns B's x of
    // 10 into 10 / 64.
    float width() const override { return 64; }
    float height() const override { return 32; }
};

// Two 8 × 10 letters on a 64 × 32 page: "A" at (0, 0), "B" at (10, 0); size 10, line 12.
std::shared_ptr<BitmapFont> makeFont(std::shared_ptr<Texture> page) {
    constexpr const char* xml = R"(<font><info face="Tiny" size="10"/><common lineHeight="12" base="10"/>
      <pages><page id="0" file="tiny.png"/></pages><chars>
      <char id="65" x="0" y="0" width="8" height="10" xoffset="0" yoffset="0" xadvance="10" page="0"/>
      <char id="66" x="10" y="0" width="8" height="10" xoffset="0" yoffset="0" xadvance="10" page="0"/>
      </chars></font>)";
    std::string error;
    auto font = std::make_shared<BitmapFont>(*BitmapFont::parse(xml, 1, &error));
    // The list position matches the page id 0 in the description; both letters point to that page.
    font->setPages({std::move(page)});
    return font;
}

struct TextFieldFixture : ::testing::Test {
    TextFieldFixture() {
        registry.registerFont(makeFont(page));
        field = TextField::create(40, 20, "AB", "Tiny", 10, 0xFF0000);
        // The field gets a plain pointer, so the registry has to outlive it. Members are destroyed
        // in reverse order of declaration, hence the registry stands above the field.
        field->setFontRegistry(&registry);
        field->setHorizontalAlign(HorizontalAlign::Left);
        field->setVerticalAlign(VerticalAlign::Top);
    }
    std::shared_ptr<Texture> page = std::make_shared<PageTexture>();
    FontRegistry registry;
    std::shared_ptr<TextField> field;
};

TEST_F(TextFieldFixture, DrawsOneTexturedQuadPerLetterInItsColourAndAlpha) {
    auto parent = Sprite::create();
    parent->addChild(field);
    parent->setAlpha(0.5f);
    // Tint and alpha sit on the parent, so the quads show what the field inherits: 0xFF of red
    // times 0x80 / 0xFF gives 0x80, and green and blue stay 0.
    parent->setTint(0x808080);
    field->setPosition(100, 50);

    QuadCollector painter;
    parent->renderTree(painter);
    ASSERT_EQ(painter.quads.size(), 2u);
    const PaintedQuad& b = painter.quads[1];
    EXPECT_EQ(b.texture, page.get());
    EXPECT_FLOAT_EQ(b.vertices[0].texCoord.x, 10.0f / 64);
    EXPECT_FLOAT_EQ(b.vertices[2].texCoord.y, 10.0f / 32);
    EXPECT_EQ(b.vertices[0].color, 0x800000u);
    EXPECT_FLOAT_EQ(b.vertices[0].alpha, 0.5f);
    // B starts one advance after A: 100 + 10 = 110 across, with no vertical offset to add to 50.
    const Point topLeft = b.matrix.transformPoint(b.vertices[0].position);
    EXPECT_FLOAT_EQ(topLeft.x, 110);
    EXPECT_FLOAT_EQ(topLeft.y, 50);
}

TEST_F(TextFieldFixture, BoxIsTheExtentAndGlyphQueryFollowsLayoutChanges) {
    EXPECT_FLOAT_EQ(field->width(), 40);
    EXPECT_FLOAT_EQ(field->height(), 20);
    // Width is A's advance plus B's own width, 10 + 8 = 18; height is the letter's 10, not the
    // line's 12.
    EXPECT_EQ(field->textBounds(), (Rectangle{0, 0, 18, 10}));

    field->setHorizontalAlign(HorizontalAlign::Right);
    auto quads = field->glyphQuads();
    ASSERT_EQ(quads.size(), 2u);
    // B's right edge touches the box at 40, so it starts at 32; the offset below then takes it to
    // 30.
    EXPECT_FLOAT_EQ(quads[1].position.x, 40 - 8);
    EXPECT_EQ(quads[1].region, (Rectangle{10, 0, 8, 10}));
    EXPECT_EQ(quads[1].page, page);

    // A font offset set after the first layout still moves the letters.
    registry.font("Tiny")->setOffsetX(-2);
    EXPECT_FLOAT_EQ(field->glyphQuads()[1].position.x, 40 - 8 - 2);
}

TEST_F(TextFieldFixture, UnregisteredFontDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    field->setFontName("Missing");
    QuadCollector painter;
    field->renderTree(painter);
    field->renderTree(painter);
    EXPECT_TRUE(painter.quads.empty());
    // Two render passes with the same unknown name must leave a single line.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(field->glyphQuads().empty());

    // Registering it later brings the text back.
    registry.unregisterFont("Tiny");
    field->setFontName("Late");
    // This font carries the face "Tiny" whatever the field asks for, so the field stays without a
    // font until its name is set back.
    auto late = makeFont(page);
    registry.registerFont(late);
    EXPECT_FALSE(registry.isRegistered("Late")) << "registered under its own face name";
    field->setFontName("Tiny");
    field->renderTree(painter);
    // Earlier passes added nothing to this painter, so both quads come from the last one.
    EXPECT_EQ(painter.quads.size(), 2u);
}

}  // namespace
}  // namespace engine
