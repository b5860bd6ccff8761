/*
 * Packs separate root textures into shared atlas pages and checks what comes back. A packed
 * picture returns as a sub-texture of a page, keeping its size in points, and one that cannot be
 * packed returns as the same object. The first test also draws three packed pictures through a
 * stage and an SDL painter, to show that they share one draw call and keep their colours and
 * alpha.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/StageMetrics.h"
#include "engine/textures/PictureAtlas.h"
#include "engine/textures/SubTexture.h"

namespace engine {
namespace {

TEST(PictureAtlasTest, PicturesShareAPageWithTheirPixelsAndTransparencyIntact) {
    RenderTarget target = RenderTarget::offscreen(8, 8);
    PictureAtlas atlas(target.renderer(), 2);
    const std::uint32_t colours[] = {0xFF0000FF, 0x00FF0080, 0x0000FF00};  // RGBA: opaque, half, clear
    std::vector<std::shared_ptr<Texture>> packed;
    for (const std::uint32_t colour : colours) {
        packed.push_back(
            atlas.add(RootTexture::create(target.renderer(), DecodedImage::filled(240, 260, colour), 2)));
    }
    ASSERT_EQ(atlas.pageCount(), 1);
    for (const auto& picture : packed) {
        const auto* sub = dynamic_cast<const SubTexture*>(picture.get());
        ASSERT_NE(sub, nullptr);
        // 240 pixels at scale 2 make 120 points.
        EXPECT_FLOAT_EQ(sub->width(), 120) << "the same size in points";
        EXPECT_EQ(sub->nativeTexture(), packed[0]->nativeTexture()) << "one texture, so one draw call";
    }
    const auto* second = dynamic_cast<const SubTexture*>(packed[1].get());
    EXPECT_GT(second->region().x, 120) << "side by side on a shelf, apart by a gutter";
    // Drawn from the page, each shows its own colour over the black target: opaque, half, none.
    const StageMetrics metrics = computeStageMetrics(480, 320);
    auto stage = Stage::create(static_cast<float>(metrics.designWidth), 320);
    RenderTarget screen = RenderTarget::offscreen(480, 320);
    // SDL textures belong to the renderer that created them, so drawing on this target needs an
    // atlas and pictures of its own.
    PictureAtlas onScreen(screen.renderer(), 2);
    for (int i = 0; i < 3; ++i) {
        auto image = Image::create(onScreen.add(
            RootTexture::create(screen.renderer(), DecodedImage::filled(240, 260, colours[i]), 2)));
        // Pictures are 120 points wide, so steps of 150 leave 30 points of black between them.
        image->setX(static_cast<float>(i) * 150);
        stage->addChild(image);
    }
    SdlPainter painter(screen.renderer());
    painter.setViewport(metrics.viewport, stage->stageWidth(), stage->stageHeight());
    screen.clear(0x000000);
    painter.begin();
    stage->renderTree(painter);
    painter.end();
    // One call is possible because the three images lie on the same page; separate textures would
    // break the batch.
    EXPECT_EQ(painter.stats().drawCalls, 1);
    const FrameCapture frame = screen.capture();
    // The samples lie 60 points inside each picture: 0 + 60, 150 + 60 and 300 + 60.
    EXPECT_EQ(frame.pixel(60, 60), (Rgba{255, 0, 0, 255}));
    // Alpha 0x80 over black leaves about 255 × 128 / 255 = 128 of green; the tolerance of 2 allows
    // for rounding in the blend.
    EXPECT_NEAR(frame.pixel(210, 60).green, 128, 2);
    EXPECT_EQ(frame.pixel(360, 60), (Rgba{0, 0, 0, 255}));
}

TEST(PictureAtlasTest, WhatCannotBePackedIsHandedBackAsItIs) {
    RenderTarget target = RenderTarget::offscreen(8, 8);
    PictureAtlas atlas(target.renderer(), 2);
    const auto standard = RootTexture::create(target.renderer(), DecodedImage::filled(8, 8, 0xFFFFFFFF), 1);
    EXPECT_EQ(atlas.add(standard), standard) << "another scale";
    const auto huge = RootTexture::create(target.renderer(), DecodedImage::filled(4000, 8, 0xFFFFFFFF), 2);
    EXPECT_EQ(atlas.add(huge), huge) << "wider than a page";
    // Without a renderer no page can be created, so even a small picture of the right scale comes
    // back unchanged.
    PictureAtlas headless(nullptr, 2);
    const auto picture = RootTexture::create(target.renderer(), DecodedImage::filled(8, 8, 0xFFFFFFFF), 2);
    EXPECT_EQ(headless.add(picture), picture);
    // Refused pictures must not open a page either.
    EXPECT_EQ(atlas.pageCount(), 0);
}

TEST(PictureAtlasTest, AFullPageOpensTheNext) {
    RenderTarget target = RenderTarget::offscreen(8, 8);
    PictureAtlas atlas(target.renderer(), 2);
    // 2048 × 1024 pages hold 8 × 3 pictures of 240 × 260 pixels with their gutters.
    for (int i = 0; i < 25; ++i) {
        atlas.add(RootTexture::create(target.renderer(), DecodedImage::filled(240, 260, 0xFFFFFFFF), 2));
    }
    // Eight pictures take 1920 of 2048 pixels across and three shelves 780 of 1024 down; a ninth
    // or a fourth would not fit. That makes 24 a page, so the 25th opens the second.
    EXPECT_EQ(atlas.pageCount(), 2);
}

}  // namespace
}  // namespace engine
