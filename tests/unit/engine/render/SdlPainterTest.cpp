/*
 * Draws display trees through an SdlPainter into a 200 x 100 off-screen target and checks single
 * pixels or the draw statistics. A test fills the fixture's stage, and draw() clears the target,
 * renders the tree between painter.begin() and painter.end() and returns the captured pixels. The
 * painter's stats are read after that, for the frame just drawn. Textured tests get their pictures
 * from columns(), whose flat colour stripes make it plain which part of a texture landed where.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"

namespace engine {
namespace {

std::pair<int, int> callsAndQuads(const RenderStats& stats) {
    return {stats.drawCalls, stats.quads};
}

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

// A 200 × 100 stage drawn 1:1 into an off-screen target.
class SdlPainterTest : public ::testing::Test {
protected:
    SdlPainterTest() { painter.setViewport({0, 0, 200, 100}, 200, 100); }

    FrameCapture draw() {
        target.clear(0x000000);
        painter.begin();
        stage->renderTree(painter);
        painter.end();
        return target.capture();
    }

    // A picture split in columns of the given colours, each `columnWidth` pixels wide.
    std::shared_ptr<RootTexture> columns(const std::vector<std::uint32_t>& rgba, int columnWidth, int height,
                                         float scale = 1.0f) {
        const DecodedImage image =
            DecodedImage::filled(static_cast<int>(rgba.size()) * columnWidth, height, 0);
        SDL_Surface* surface = image.surface();
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            const SDL_Rect column{static_cast<int>(i) * columnWidth, 0, columnWidth, height};
            // Colours are packed as red, green, blue, alpha from the high byte down: 0x00FF00FF is
            // opaque green. Quads and tints take 0xRRGGBB instead.
            const std::uint32_t c = rgba[i];
            SDL_FillRect(surface, &column,
                         SDL_MapRGBA(surface->format, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
        return RootTexture::create(target.renderer(), image, scale);
    }

    RenderTarget target = RenderTarget::offscreen(200, 100);
    SdlPainter painter{target.renderer()};
    std::shared_ptr<Stage> stage = Stage::create(200, 100);
};

TEST_F(SdlPainterTest, PlacesQuadsThroughPivotRotationAndScale) {
    auto bar = Quad::create(20, 10, 0xFF0000);
    // The pivot is the bar's middle, so the position names its centre. Unturned it would cover x
    // 40..60 and y 45..55; turned it covers x 45..55 and y 40..60, so only the turned bar can
    // colour (50, 42).
    bar->setPivot(10, 5);
    bar->setPosition(50, 50);
    bar->setRotation(90);  // now 10 wide and 20 high around (50, 50)
    auto wide = Quad::create(10, 10, 0x0000FF);
    wide->setPosition(100, 20);
    // Without a pivot the scale grows from the top left corner: 10 wide times 3 reaches x
    // 100..130, so 128 is inside and 132 outside.
    wide->setScaleX(3);
    stage->addChild(bar);
    stage->addChild(wide);

    const FrameCapture frame = draw();
    EXPECT_EQ(frame.pixel(50, 42), kRed);
    EXPECT_EQ(frame.pixel(50, 58), kRed);
    EXPECT_EQ(frame.pixel(42, 50), kBlack);  // where it would lie unturned
    EXPECT_EQ(frame.pixel(128, 25), kBlue);
    EXPECT_EQ(frame.pixel(132, 25), kBlack);
}

TEST_F(SdlPainterTest, TintAndAlphaPassDownTheTree) {
    const auto white = columns({0xFFFFFFFF}, 8, 8);
    auto tinted = Sprite::create();
    tinted->setTint(0x00FF00);
    auto picture = Image::create(white);
    picture->setScale(4);  // 32 × 32
    tinted->addChild(picture);
    auto faded = Sprite::create();
    faded->setAlpha(0.5f);
    faded->setX(100);
    auto halfWhite = Quad::create(40, 40, 0xFFFFFF);
    halfWhite->setAlpha(0.5f);  // a quarter of white over black
    faded->addChild(halfWhite);
    stage->addChild(tinted);
    stage->addChild(faded);

    const FrameCapture frame = draw();
    EXPECT_EQ(frame.pixel(16, 16), (Rgba{0, 255, 0, 255}));
    const Rgba quarter = frame.pixel(120, 20);
    EXPECT_NEAR(quarter.red, 64, 2);
    EXPECT_EQ(quarter.red, quarter.blue);
}

TEST_F(SdlPainterTest, ClipRectanglesCutTheirChildrenAndNest) {
    auto outer = Sprite::create();
    outer->setPosition(100, 0);
    // Clip rectangles are in the sprite's own coordinates. On the target the outer one covers x
    // 100..160 and the inner one x 130..190, so white shows at x 130..160 and y 0..60 only.
    outer->setClipRect(Rectangle{0, 0, 60, 60});
    auto inner = Sprite::create();
    inner->setClipRect(Rectangle{30, 0, 60, 60});  // only x 30..60 of the outer clip remain
    inner->addChild(Quad::create(100, 100, 0xFFFFFF));
    outer->addChild(inner);
    stage->addChild(outer);
    auto unclipped = Quad::create(10, 10, 0xFF0000);
    unclipped->setPosition(190, 90);  // drawn after the clips are popped
    stage->addChild(unclipped);

    const FrameCapture frame = draw();
    EXPECT_EQ(frame.pixel(140, 10), kWhite);
    EXPECT_EQ(frame.pixel(159, 59), kWhite);
    EXPECT_EQ(frame.pixel(120, 10), kBlack);  // cut by the inner clip
    EXPECT_EQ(frame.pixel(170, 10), kBlack);  // cut by the outer clip
    EXPECT_EQ(frame.pixel(140, 70), kBlack);
    EXPECT_EQ(frame.pixel(195, 95), kRed);
}

TEST_F(SdlPainterTest, ClipsFarOutsideOrOfNoNumberAreHarmless) {
    // The first two hold values whose conversion to int is undefined in C++, so they cannot go
    // straight into an SDL_Rect. The loop checks only that the painter gets through them, as the
    // stage is still empty.
    const Rectangle clips[] = {{-1e30f, -1e30f, 2e30f, 2e30f}, {NAN, 0, 10, 10}, {500, 500, 10, 10}};
    for (const Rectangle& clip : clips) {
        target.clear(0x000000);
        painter.begin();
        painter.pushClipRect(clip);
        stage->renderTree(painter);
        painter.popClipRect();
        painter.end();
    }
    auto everything = Sprite::create();
    everything->setClipRect(Rectangle{-1e30f, -1e30f, 2e30f, 2e30f});
    everything->addChild(Quad::create(200, 100, 0xFF0000));
    stage->addChild(everything);
    EXPECT_EQ(draw().pixel(199, 99), kRed);
}

TEST_F(SdlPainterTest, TheViewportScalesAndShiftsTheStage) {
    // A stage point x lands at 50 + x / 2 and y at 25 + y / 2. The corner quad therefore covers x
    // 140..150 and y 65..75, ending at the viewport's edge.
    painter.setViewport({50, 25, 100, 50}, 200, 100);  // half size, centred
    auto corner = Quad::create(20, 20, 0xFF0000);
    corner->setPosition(180, 80);
    stage->addChild(corner);
    auto clipped = Sprite::create();
    // On the target this clip covers x 50..60 and y 25..35. Left unscaled it would reach x 70 and
    // y 45 and let blue through at (65, 40).
    clipped->setClipRect(Rectangle{0, 0, 20, 20});
    clipped->addChild(Quad::create(100, 100, 0x0000FF));
    stage->addChild(clipped);

    const FrameCapture frame = draw();
    EXPECT_EQ(frame.pixel(145, 70), kRed);
    EXPECT_EQ(frame.pixel(155, 70), kBlack);
    EXPECT_EQ(frame.pixel(55, 30), kBlue);
    EXPECT_EQ(frame.pixel(65, 40), kBlack);  // the clip scales with the stage
}

TEST_F(SdlPainterTest, AtlasPicturesShowTheirOwnRegionAtTheirScaleAndTrim) {
    // 8 × 4 pixels at scale 2: a red, a blue column, then a white one that was trimmed out of a
    // larger transparent frame.
    const auto picture = columns({0xFF0000FF, 0x0000FFFF, 0xFFFFFFFF}, 4, 4, 2.0f);
    TextureAtlasDescription description;
    // Regions and frames are in pixels of the picture. The frame {-4, -2, 8, 8} puts the 4 x 4
    // region at (4, 2) inside an 8 x 8 picture; at scale 2 and enlarged ten times that is 20 x 20
    // at (20, 10) inside 40 x 40.
    description.subTextures = {{"red", {0, 0, 4, 4}, std::nullopt},
                               {"blue", {4, 0, 4, 4}, std::nullopt},
                               {"trimmed", {8, 0, 4, 4}, AtlasRect{-4, -2, 8, 8}}};
    const TextureAtlas atlas(picture, description);

    auto red = Image::create(atlas.texture("red"));
    auto blue = Image::create(atlas.texture("blue"));
    auto trimmed = Image::create(atlas.texture("trimmed"));
    EXPECT_EQ(red->width(), 2.0f);  // 4 pixels at scale 2
    EXPECT_EQ(trimmed->width(), 4.0f);
    for (auto& image : {red, blue, trimmed}) {
        image->setScale(10);
    }
    blue->setX(40);
    trimmed->setX(80);  // 40 × 40 frame, the white 20 × 20 content starts at (20, 10)
    stage->addChild(red);
    stage->addChild(blue);
    stage->addChild(trimmed);

    const FrameCapture frame = draw();
    EXPECT_EQ(frame.pixel(10, 10), kRed);
    EXPECT_EQ(frame.pixel(50, 10), kBlue);
    EXPECT_EQ(frame.pixel(85, 5), kBlack);
    EXPECT_EQ(frame.pixel(110, 20), kWhite);
    EXPECT_EQ(frame.pixel(118, 28), kWhite);
    EXPECT_EQ(frame.pixel(110, 35), kBlack);
}

// A quarter turn lines a picture's quad up with the pixel grid while its texture runs across it:
// drawn as an unturned copy, a wheel's slice at 90 degrees came out squashed flat.
TEST_F(SdlPainterTest, PicturesTurnedByQuarterTurnsShowTurned) {
    struct Turn {
        float degrees;
        int redX, redY, blueX, blueY;
    };
    // A 20 x 20 picture, red on the left half and blue on the right, turned about its middle at (50, 50).
    const Turn turns[] = {{0, 45, 50, 55, 50},   {90, 50, 45, 50, 55},  {180, 55, 50, 45, 50},
                          {270, 50, 55, 50, 45}, {-90, 50, 55, 50, 45}, {450, 50, 45, 50, 55}};
    const auto picture = columns({0xFF0000FF, 0x0000FFFF}, 10, 20);
    for (const Turn& turn : turns) {
        auto image = Image::create(picture);
        image->setPivot(10, 10);
        image->setPosition(50, 50);
        image->setRotation(turn.degrees);
        stage->addChild(image);
        const FrameCapture frame = draw();
        EXPECT_EQ(frame.pixel(turn.redX, turn.redY), kRed) << turn.degrees;
        EXPECT_EQ(frame.pixel(turn.blueX, turn.blueY), kBlue) << turn.degrees;
        // The next turn has to be drawn alone, or this picture would still show beneath it.
        stage->removeChild(image);
    }
}

TEST_F(SdlPainterTest, BatchesQuadsOfOneTextureAcrossOthersTheyDoNotCover) {
    const auto first = columns({0xFF0000FF, 0x00FF00FF}, 2, 2);
    const auto second = columns({0x0000FFFF}, 2, 2);
    TextureAtlasDescription description;
    description.subTextures = {{"a", {0, 0, 2, 2}, std::nullopt}, {"b", {2, 0, 2, 2}, std::nullopt}};
    const TextureAtlas atlas(first, description);

    // Fifty pictures go in a row, 3 apart, and rows are 4 apart: picture 120 stands at (70, 18).
    // The pictures are 2 x 2, so in the short cases, turned by 5 degrees at most, neighbours do
    // not overlap and batches may be regrouped.
    const auto addImages = [&](const std::vector<std::shared_ptr<Texture>>& textures) {
        stage->removeChildren(true);
        for (std::size_t i = 0; i < textures.size(); ++i) {
            auto image = Image::create(textures[i]);
            image->setPosition(10 + static_cast<float>(i % 50) * 3, 10 + static_cast<float>(i / 50) * 4);
            image->setRotation(static_cast<float>(i));
            stage->addChild(image);
        }
    };
    const auto a = atlas.texture("a");
    const auto b = atlas.texture("b");
    // a and b are regions of one texture, so they share a batch. In the last case b joins the a
    // pictures across the three of the other texture, which makes two calls.
    const struct {
        std::vector<std::shared_ptr<Texture>> textures;
        std::pair<int, int> expectedCallsAndQuads;
    } cases[] = {
        {std::vector<std::shared_ptr<Texture>>(200, a), {1, 200}},
        {{a, b, a, b, b, a}, {1, 6}},      // one atlas: one call whatever the order
        {{a, second, a, second}, {2, 4}},  // side by side: each texture's pictures in one call
        {{a, a, second, second, second, b}, {2, 6}},
    };
    for (const auto& c : cases) {
        addImages(c.textures);
        draw();
        EXPECT_EQ(callsAndQuads(painter.stats()), c.expectedCallsAndQuads) << c.textures.size() << " images";
    }

    // The first three children lie over each other at the origin, so b may not join a's batch past
    // the quad: three calls, in order.
    stage->removeChildren(true);
    stage->addChild(Image::create(a));
    stage->addChild(Quad::create(5, 5));  // a plain quad has no texture: a batch of its own
    stage->addChild(Image::create(b));
    auto offscreen = Image::create(a);
    offscreen->setPosition(500, 500);  // outside the target: neither drawn nor counted
    stage->addChild(offscreen);
    draw();
    EXPECT_EQ(callsAndQuads(painter.stats()), std::pair(3, 3));
}

TEST_F(SdlPainterTest, AtlasRegionsOutsideThePictureAreRefused) {
    const auto picture = columns({0xFFFFFFFF}, 4, 4);
    TextureAtlasDescription description;
    // The first region spans x 2..6 in a picture 4 wide, the second starts above the picture, and
    // the third is valid but has a frame far out of range.
    for (const auto& [region, frame] :
         {std::pair{AtlasRect{2, 0, 4, 4}, std::optional<AtlasRect>{}},
          std::pair{AtlasRect{0, -1, 4, 4}, std::optional<AtlasRect>{}},
          std::pair{AtlasRect{0, 0, 4, 4}, std::optional{AtlasRect{-1e30, 0, 8, 8}}}}) {
        description.subTextures = {{"bad", region, frame}};
        EXPECT_THROW(TextureAtlas(picture, description), AtlasFormatError);
    }
}

}  // namespace
}  // namespace engine
