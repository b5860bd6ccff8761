// Drawing quads out of paint order must never change the picture: every scene here is drawn
// through the reordering painter and through one that keeps the paint order, on the software
// renderer, and the two frames must match pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/BatchPlanner.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/textures/RootTexture.h"

namespace engine {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

class BatchReorderTest : public ::testing::Test {
protected:
    BatchReorderTest() {
        reordered.setViewport({0, 0, kWidth, kHeight}, kWidth, kHeight);
        inOrder.setViewport({0, 0, kWidth, kHeight}, kWidth, kHeight);
        // Three pictures of half-transparent stripes, so that drawing one over another in the
        // wrong order shows.
        for (const std::uint32_t colour : {0xFF000099u, 0x00FF00AAu, 0x2040FFBBu}) {
            textures.push_back(stripes(colour));
        }
    }

    std::shared_ptr<RootTexture> stripes(std::uint32_t rgba) {
        const DecodedImage image = DecodedImage::filled(8, 8, 0);
        SDL_Surface* surface = image.surface();
        for (int row = 0; row < 8; row += 2) {
            const SDL_Rect line{0, row, 8, 1};
            SDL_FillRect(surface, &line,
                         SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF,
                                     rgba & 0xFF));
        }
        return RootTexture::create(target.renderer(), image);
    }

    FrameCapture draw(SdlPainter& painter) {
        target.clear(0x101010);
        painter.begin();
        stage->renderTree(painter);
        painter.end();
        return target.capture();
    }

    // Pixels that differ between the two painters' frames.
    int differingPixels() {
        const FrameCapture ours = draw(reordered);
        const FrameCapture reference = draw(inOrder);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                differing += ours.pixel(x, y) == reference.pixel(x, y) ? 0 : 1;
            }
        }
        return differing;
    }

    std::shared_ptr<Image> sprite(int texture, float x, float y, float size) {
        auto image = Image::create(textures[texture % textures.size()]);
        image->setPosition(x, y);
        image->setWidth(size);
        image->setHeight(size);
        return image;
    }

    RenderTarget target = RenderTarget::offscreen(kWidth, kHeight);
    SdlPainter reordered{target.renderer()};
    SdlPainter inOrder{target.renderer(), GeometryBatcher::Batching::PaintOrder};
    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<Stage> stage = Stage::create(kWidth, kHeight);
};

TEST_F(BatchReorderTest, InterleavedSpritesThatDoNotOverlapTakeOneCallPerTexture) {
    // Cells of 6 pixels holding pictures of 5, some at fractions of a pixel: neighbours never
    // share a pixel, so nothing holds a texture's sprites apart.
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 36; ++column) {
            stage->addChild(sprite(row * 36 + column, column * 6.0f + (row % 2) * 0.25f, row * 6.0f, 5.0f));
        }
    }
    EXPECT_EQ(differingPixels(), 0);
    EXPECT_EQ(reordered.stats(), (RenderStats{3, 720}));
    EXPECT_EQ(inOrder.stats(), (RenderStats{720, 720}));
}

TEST_F(BatchReorderTest, OverlappingTurnedFadedAndClippedSpritesKeepTheirPicture) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-10, kWidth), y(-10, kHeight), size(3, 30), turn(0, 360),
        fade(0.3f, 1.0f);
    std::uniform_int_distribution<int> kind(0, 3);
    const auto clipped = Sprite::create();
    clipped->setClipRect(Rectangle{40, 30, 120, 70});
    const auto inner = Sprite::create();
    inner->setClipRect(Rectangle{60, 20, 50, 100});
    for (int i = 0; i < 600; ++i) {
        std::shared_ptr<DisplayObject> object;
        const int which = kind(random);
        if (which == 3) {
            object = Quad::create(size(random), size(random), 0x808000 + i);
            object->setPosition(x(random), y(random));
        } else {
            object = sprite(which, x(random), y(random), size(random));
        }
        object->setRotation(i % 3 == 0 ? turn(random) : 0.0f);
        object->setAlpha(fade(random));
        // A third in a clipped container, some of those in a second clip inside it, the rest on
        // the stage between them, so that clipped and unclipped quads interleave.
        if (i % 3 == 1) {
            (i % 2 == 0 ? inner : clipped)->addChild(object);
        } else {
            stage->addChild(object);
        }
        if (i == 300) {
            stage->addChild(clipped);
            clipped->addChild(inner);
        }
    }
    EXPECT_EQ(differingPixels(), 0);
    EXPECT_LT(reordered.stats().drawCalls, inOrder.stats().drawCalls);
    EXPECT_EQ(reordered.stats().quads, inOrder.stats().quads);
}

TEST_F(BatchReorderTest, ASpriteOverAnotherTextureStaysOverIt) {
    // a under b under a again, all at one place: three calls, whatever could be merged elsewhere.
    stage->addChild(sprite(0, 10, 10, 20));
    stage->addChild(sprite(1, 15, 15, 20));
    stage->addChild(sprite(0, 20, 20, 20));
    stage->addChild(sprite(1, 100, 100, 20));  // joins the first b: it covers nothing of the second a
    EXPECT_EQ(differingPixels(), 0);
    EXPECT_EQ(reordered.stats().drawCalls, 3);
}

TEST(BatchPlannerTest, AQuadJoinsTheLastBatchOfItsKeyUnlessSomethingAfterItOverlaps) {
    const BatchPlanner::Key a{reinterpret_cast<const void*>(1)};
    const BatchPlanner::Key b{reinterpret_cast<const void*>(2)};
    const BatchPlanner::Key clippedA{reinterpret_cast<const void*>(1), BlendMode::Normal, 1};
    const BatchPlanner::Key addedA{reinterpret_cast<const void*>(1), BlendMode::Add};
    BatchPlanner planner;
    planner.begin(200, 100);
    EXPECT_EQ(planner.place(a, {0, 0, 10, 10}), 0);
    EXPECT_EQ(planner.place(b, {10, 0, 20, 10}), 1);     // touches a's edge only
    EXPECT_EQ(planner.place(a, {20, 0, 30, 10}), 0);     // past b: no shared pixel
    EXPECT_EQ(planner.place(a, {15, 5, 25, 15}), 2);     // over b: after it
    EXPECT_EQ(planner.place(b, {150, 50, 160, 60}), 1);  // far away: back with the first b
    EXPECT_EQ(planner.place(a, {150, 50, 160, 60}), 2);  // over that b: with the later a
    EXPECT_EQ(planner.place(clippedA, {40, 40, 50, 50}), 3);
    EXPECT_EQ(planner.place(addedA, {60, 40, 70, 50}), 4);
    EXPECT_EQ(planner.place(clippedA, {0, 80, 199, 99}), 3);
    EXPECT_EQ(planner.batchCount(), 5);

    planner.begin(200, 100);  // a new frame forgets the last
    EXPECT_EQ(planner.place(b, {0, 0, 10, 10}), 0);
}

}  // namespace
}  // namespace engine
