/*
 * Renders small display trees into a painter that records its calls, then checks their order and
 * contents. Objects pass their corners in local space together with a matrix, and the recorder
 * applies that matrix so the tests can compare stage positions as short strings. The cases cover
 * draw order, inherited alpha and tint, nested clipping, and textures whose stored pixels fill
 * part of the picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Painter.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

// Lets a test set the full picture size apart from the content area that holds pixels and from
// that area's place in the atlas, as with a trimmed picture.
class TestTexture : public Texture {
public:
    TestTexture(float width, float height, Rectangle content, Rectangle uv)
        : width_(width), height_(height), content_(content), uv_(uv) {}
    float width() const override { return width_; }
    float height() const override { return height_; }
    Rectangle contentArea() const override { return content_; }
    Rectangle texCoords() const override { return uv_; }

private:
    float width_, height_;
    Rectangle content_, uv_;
};

// Writes down every call, with each quad's top-left corner already in stage space.
class RecordingPainter : public Painter {
public:
    // topLeft and quad carry data for "quad" entries alone; clip and pop entries leave them
    // default-built.
    struct Call {
        std::string what;
        Point topLeft;
        PaintedQuad quad;
    };
    // Relies on vertex 0 being the top-left corner. The whole quad is copied, so tests can look at
    // it after rendering has ended.
    void drawQuad(const PaintedQuad& quad) override {
        calls.push_back({"quad", quad.matrix.transformPoint(quad.vertices[0].position), quad});
    }
    // The casts drop fractions, which keeps the strings short but means expected rectangles should
    // have whole numbers.
    void pushClipRect(const Rectangle& r) override {
        calls.push_back({"clip " + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + "," +
                             std::to_string(int(r.width)) + "," + std::to_string(int(r.height)),
                         {},
                         {}});
    }
    void popClipRect() override { calls.push_back({"pop", {}, {}}); }

    // Quads become their truncated stage corner, while clip and pop entries already hold their
    // final text.
    std::vector<std::string> sequence() const {
        std::vector<std::string> result;
        for (const auto& call : calls) {
            result.push_back(call.what == "quad" ? "quad " + std::to_string(int(call.topLeft.x)) + "," +
                                                       std::to_string(int(call.topLeft.y))
                                                 : call.what);
        }
        return result;
    }
    std::vector<Call> calls;
};

TEST(RenderTest, DrawsBackToFrontWithCombinedTransformsSkippingHiddenAndTransparentObjects) {
    auto stage = Stage::create(480, 320);
    auto layer = Sprite::create();
    layer->setPosition(100, 50);
    layer->setScale(2);
    stage->addChild(layer);
    auto back = Quad::create(10, 10);
    auto front = Quad::create(10, 10);
    front->setPosition(5, 0);
    auto hidden = Quad::create(10, 10);
    hidden->setVisible(false);
    auto transparent = Quad::create(10, 10);
    transparent->setAlpha(0);
    layer->addChild(back);
    layer->addChild(hidden);
    layer->addChild(transparent);
    layer->addChild(front);
    auto top = Quad::create(1, 1);
    top->setPosition(1, 2);
    stage->addChild(top);

    RecordingPainter painter;
    stage->renderTree(painter);
    // The front quad sits at 5 in a layer scaled by 2 at x 100, so it lands at 100 + 5 * 2 = 110.
    // The quad added to the stage after the layer comes last, and the hidden and fully transparent
    // ones leave no call.
    EXPECT_EQ(painter.sequence(), (std::vector<std::string>{"quad 100,50", "quad 110,50", "quad 1,2"}));
    const auto& quad = painter.calls[0].quad;
    EXPECT_EQ(quad.texture, nullptr);
    EXPECT_EQ(quad.vertices[2].position, (Point{10, 10}));  // corners stay in local space
    // The far corner goes through the same matrix: 100 + 10 * 2 = 120 and 50 + 10 * 2 = 70.
    EXPECT_EQ(quad.matrix.transformPoint(quad.vertices[2].position), (Point{120, 70}));
}

TEST(RenderTest, AlphaAndTintMultiplyDownTheTree) {
    auto outer = Sprite::create();
    outer->setAlpha(0.5f);
    outer->setTint(0xFF8000);
    auto inner = Sprite::create();
    inner->setAlpha(0.5f);
    auto quad = Quad::create(4, 4, 0x80FFFF);
    // Recolours one corner, so the check covers tinting per vertex and not just per quad.
    quad->setVertexColor(Quad::BottomLeft, 0x0000FF);
    outer->addChild(inner);
    inner->addChild(quad);

    RecordingPainter painter;
    outer->renderTree(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const auto& vertices = painter.calls[0].quad.vertices;
    // Both sprites contribute: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(vertices[0].alpha, 0.25f);
    // Channels multiply as fractions of 0xFF: red FF by 80 gives 80, green 80 by FF gives 80, blue
    // 00 by FF gives 00. The blue corner has nothing but blue, which the outer tint removes, so it
    // turns black.
    EXPECT_EQ(vertices[0].color, 0x808000u);
    EXPECT_EQ(vertices[Quad::BottomLeft].color, 0x000000u);
}

TEST(RenderTest, ClipRectanglesArePushedInStageSpaceAndNestByIntersection) {
    auto stage = Stage::create(480, 320);
    auto outer = Sprite::create();
    outer->setPosition(10, 10);
    outer->setClipRect(Rectangle{0, 0, 100, 100});
    auto inner = Sprite::create();
    inner->setPosition(50, 50);
    inner->setScale(2);
    inner->setClipRect(Rectangle{0, 0, 40, 10});
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(Quad::create(5, 5));
    outer->addChild(Quad::create(5, 5));
    auto offscreen = Sprite::create();
    offscreen->setClipRect(Rectangle{0, 0, 0, 0});  // clips everything away: its children are skipped
    offscreen->addChild(Quad::create(5, 5));
    stage->addChild(offscreen);

    RecordingPainter painter;
    stage->renderTree(painter);
    // The inner clip starts at 10 + 50 = 60 and doubles to 80 by 20, but the outer one ends at
    // 110, leaving a width of 50. Its pop comes before the outer sprite's second quad, which must
    // not be cut by it. The empty clip adds neither a push nor a pop.
    EXPECT_EQ(painter.sequence(), (std::vector<std::string>{"clip 10,10,100,100", "clip 60,60,50,20",
                                                            "quad 60,60", "pop", "quad 10,10", "pop"}));
}

TEST(RenderTest, ImageDrawsItsTexturesPixelsWhereTheTrimmedPictureSits) {
    // A 40 × 20 picture of which only (10, 5, 20, 10) is stored, at one corner of a larger atlas.
    auto texture =
        std::make_shared<TestTexture>(40, 20, Rectangle{10, 5, 20, 10}, Rectangle{0.5f, 0, 0.25f, 0.5f});
    auto image = Image::create(texture);
    // The image takes the full picture size, not the 20 by 10 of the stored pixels.
    EXPECT_FLOAT_EQ(image->width(), 40);
    EXPECT_FLOAT_EQ(image->height(), 20);

    RecordingPainter painter;
    image->renderTree(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const PaintedQuad& quad = painter.calls[0].quad;
    EXPECT_EQ(quad.texture, texture.get());
    EXPECT_EQ(quad.vertices[0].position, (Point{10, 5}));
    // The drawn area starts at the content corner: 10 + 20 = 30 and 5 + 10 = 15.
    EXPECT_EQ(quad.vertices[2].position, (Point{30, 15}));
    EXPECT_EQ(quad.vertices[0].texCoord, (Point{0.5f, 0}));
    // Texture coordinates end at the origin plus the extent: 0.5 + 0.25 = 0.75 and 0 + 0.5 = 0.5.
    EXPECT_EQ(quad.vertices[2].texCoord, (Point{0.75f, 0.5f}));

    // A new texture keeps the size until asked to take the texture's.
    image->setTexture(std::make_shared<TestTexture>(8, 8, Rectangle{0, 0, 8, 8}, Rectangle{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(image->width(), 40);
    // The reference named quad points into this vector and must not be read after the clear.
    painter.calls.clear();
    image->renderTree(painter);
    EXPECT_EQ(painter.calls[0].quad.vertices[2].position, (Point{40, 20}));  // stretched over the quad
    image->readjustSize();
    EXPECT_FLOAT_EQ(image->width(), 8);

    // No texture (a missing picture): nothing to draw, nothing to touch, no crash.
    auto missing = Image::create(nullptr);
    painter.calls.clear();
    missing->renderTree(painter);
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_FLOAT_EQ(missing->width(), 0);
}

}  // namespace
}  // namespace engine
