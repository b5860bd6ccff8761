/*
 * Draws quads through a GeometryBatcher into an off-screen target, then checks the draw-call
 * counts and the captured pixels. The fixture pairs one 100 x 100 target with one batcher on its
 * renderer; tests that need a larger picture build their own pair. A round goes begin, clips and
 * quads, flush, and only then are the stats and the capture read. The last test feeds a
 * DebugOverlay frame times by hand and checks its frame rate and text.
 */
#include <gtest/gtest.h>

#include "engine/render/DebugOverlay.h"
#include "engine/render/GeometryBatcher.h"
#include "engine/render/RenderTarget.h"

namespace engine {
namespace {

GeometryBatcher::Corners box(float x, float y, float width, float height,
                             SDL_Color color = {255, 0, 0, 255}) {
    return {{{{x, y}, color, {0, 0}},
             {{x + width, y}, color, {1, 0}},
             {{x + width, y + height}, color, {1, 1}},
             {{x, y + height}, color, {0, 1}}}};
}

class GeometryBatcherTest : public ::testing::Test {
protected:
    // The texture belongs to the fixture's renderer and can only be drawn there. SDL copies the
    // pixels into it, so the surface may go when the method returns.
    SdlTexturePtr solidTexture(SDL_Color color) {
        SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(surface.get(), nullptr,
                     SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        return SdlTexturePtr(SDL_CreateTextureFromSurface(target.renderer(), surface.get()));
    }

    // Declared before the batcher, because members are built in this order and the batcher takes
    // this target's renderer.
    RenderTarget target = RenderTarget::offscreen(100, 100);
    GeometryBatcher batcher{target.renderer()};
};

TEST_F(GeometryBatcherTest, DrawsRunsOfOneTextureAndBlendInOneCall) {
    const SdlTexturePtr a = solidTexture({255, 0, 0, 255});
    const SdlTexturePtr b = solidTexture({0, 0, 255, 255});
    // The quads of a case all cover the same square, so joining quads of one texture across
    // another would change what lies on top. The runs a a, b b, a therefore take three calls, and
    // a change of blend mode alone also starts a new one.
    const struct {
        std::vector<std::pair<SDL_Texture*, BlendMode>> quads;
        int expectedDrawCalls;
    } cases[] = {
        {{}, 0},
        {std::vector(50, std::pair{a.get(), BlendMode::Normal}), 1},
        {{{a.get(), BlendMode::Normal},
          {a.get(), BlendMode::Normal},
          {b.get(), BlendMode::Normal},
          {b.get(), BlendMode::Normal},
          {a.get(), BlendMode::Normal}},
         3},
        {{{a.get(), BlendMode::Normal},
          {b.get(), BlendMode::Normal},
          {a.get(), BlendMode::Normal},
          {b.get(), BlendMode::Normal}},
         4},
        {{{a.get(), BlendMode::Normal}, {a.get(), BlendMode::Add}, {a.get(), BlendMode::Add}}, 2},
        {{{nullptr, BlendMode::Normal}, {nullptr, BlendMode::Normal}, {a.get(), BlendMode::Normal}}, 2},
    };
    for (const auto& c : cases) {
        batcher.begin();
        for (const auto& [texture, blend] : c.quads) {
            batcher.addQuad(texture, blend, box(0, 0, 10, 10));
        }
        batcher.flush();
        EXPECT_EQ(std::pair(batcher.stats().drawCalls, batcher.stats().quads),
                  std::pair(c.expectedDrawCalls, static_cast<int>(c.quads.size())))
            << c.quads.size() << " quads";
    }
}

TEST_F(GeometryBatcherTest, NestedClipsIntersectAndAnEmptyClipDrawsNothing) {
    target.clear(0x000000);
    batcher.begin();
    batcher.pushClip({10, 10, 40, 40});
    // Clips are x, y, width and height: x 10..50 meets x 30..70 and y 10..50 meets y 0..100, which
    // leaves x 30..50 and y 10..50.
    batcher.pushClip({30, 0, 40, 100});
    batcher.addQuad(nullptr, BlendMode::Normal, box(0, 0, 100, 100));
    batcher.popClip();
    batcher.pushClip({60, 60, 10, 10});  // outside the outer clip
    batcher.addQuad(nullptr, BlendMode::Normal, box(0, 0, 100, 100, {0, 255, 0, 255}));
    batcher.popClip();
    batcher.popClip();
    batcher.addQuad(nullptr, BlendMode::Normal, box(90, 90, 10, 10, {0, 0, 255, 255}));
    batcher.flush();
    // Three quads were added, but the one under the empty clip is not counted. The other two share
    // texture and blend mode yet need two calls, since their clips differ.
    EXPECT_EQ(std::pair(batcher.stats().drawCalls, batcher.stats().quads), std::pair(2, 2));

    const FrameCapture frame = target.capture();
    const Rgba red{255, 0, 0, 255};
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(frame.pixel(35, 35), red);
    EXPECT_EQ(frame.pixel(49, 49), red);
    EXPECT_EQ(frame.pixel(25, 35), black);                   // inside the outer clip only
    EXPECT_EQ(frame.pixel(55, 35), black);                   // inside the inner clip only
    EXPECT_EQ(frame.pixel(65, 65), black);                   // the clip outside its parent's shows nothing
    EXPECT_EQ(frame.pixel(95, 95), (Rgba{0, 0, 255, 255}));  // clipping ends with its pop
}

TEST_F(GeometryBatcherTest, VertexColourTintsAndFadesTheTexture) {
    const SdlTexturePtr white = solidTexture({255, 255, 255, 255});
    target.clear(0x000000);
    batcher.begin();
    batcher.addQuad(white.get(), BlendMode::Normal, box(0, 0, 50, 50, {255, 128, 0, 255}));
    // Alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 below leaves room for
    // rounding in the blend.
    batcher.addQuad(white.get(), BlendMode::Normal, box(50, 0, 50, 50, {255, 255, 255, 128}));
    batcher.flush();
    const FrameCapture frame = target.capture();
    const Rgba tinted = frame.pixel(25, 25);
    EXPECT_EQ(tinted.red, 255);
    EXPECT_NEAR(tinted.green, 128, 2);
    EXPECT_EQ(tinted.blue, 0);
    EXPECT_NEAR(frame.pixel(75, 25).red, 128, 2);  // half alpha over black
}

TEST_F(GeometryBatcherTest, QuadsSharingEdgesLeaveNoSeamBetweenThem) {
    RenderTarget wide = RenderTarget::offscreen(700, 100);
    GeometryBatcher grid(wide.renderer());
    // A nine-slice-like grid with edges at whole and fractional pixels, far from the origin.
    const float xs[] = {280.56f, 290.7f, 669.0f, 679.7f};
    const float ys[] = {10.3f, 20.5f, 80.0f, 90.7f};
    wide.clear(0x000000);
    grid.begin();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // box adds the width back to x, so a cell's right edge may differ from its neighbour's
            // left edge by a float rounding step.
            grid.addQuad(nullptr, BlendMode::Normal,
                         box(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]));
        }
    }
    grid.flush();
    const FrameCapture frame = wide.capture();
    int uncovered = 0;
    // The scan stays more than a pixel inside the grid's outer edges, where partly covered pixels
    // could be black. The cells are red, so a black pixel is a gap.
    for (int y = 12; y < 89; ++y) {
        for (int x = 282; x < 678; ++x) {
            uncovered += frame.pixel(x, y) == Rgba{0, 0, 0, 255} ? 1 : 0;
        }
    }
    EXPECT_EQ(uncovered, 0);
}

TEST_F(GeometryBatcherTest, ASmallPictureStretchedOverAWideTargetCoversItWithoutSeams) {
    // The modal dim: 16 pixels of a large atlas over the whole of a wide window, faded. The
    // software renderer draws it in tiles, whose shared edges must not show.
    RenderTarget wide = RenderTarget::offscreen(1700, 600);
    GeometryBatcher stretched(wide.renderer());
    SdlSurfacePtr atlas(SDL_CreateRGBSurfaceWithFormat(0, 2048, 1024, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(atlas.get(), nullptr, SDL_MapRGBA(atlas->format, 0, 0, 0, 255));
    const SdlTexturePtr picture(SDL_CreateTextureFromSurface(wide.renderer(), atlas.get()));
    const SDL_Color half{255, 255, 255, 128};
    // Both ends sit on texel centres: 1000.5 to 1015.5 runs from the middle of texel 1000 to the
    // middle of texel 1015.
    const float u0 = 1000.5f / 2048, u1 = 1015.5f / 2048, v0 = 500.5f / 1024, v1 = 515.5f / 1024;
    const GeometryBatcher::Corners dim{{{{-0.4f, -0.3f}, half, {u0, v0}},
                                        {{1700.4f, -0.3f}, half, {u1, v0}},
                                        {{1700.4f, 600.3f}, half, {u1, v1}},
                                        {{-0.4f, 600.3f}, half, {u0, v1}}}};
    wide.clear(0xFFFFFF);
    stretched.begin();
    stretched.addQuad(picture.get(), BlendMode::Normal, dim);
    stretched.flush();
    const FrameCapture frame = wide.capture();
    int uneven = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1700; ++x) {
            // Black at alpha 128 over white leaves 255 - 128 = 127. A gap between tiles would show
            // 255 and a doubly drawn edge about 63, both far outside the tolerance.
            uneven += std::abs(frame.pixel(x, y).red - 127) > 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(uneven, 0);
    EXPECT_EQ(stretched.stats().quads, 1);
}

TEST(DebugOverlayTest, CountsTheFramesOfTheLastWholeSecond) {
    DebugOverlay overlay;
    for (int frame = 0; frame <= 60; ++frame) {
        overlay.countFrame(frame / 60.0);
    }
    EXPECT_EQ(overlay.framesPerSecond(), 60);  // the frame at 1 s opens the next second
    // The frame at 1 s and the 29 after it fall before 2 s, and the one at 2 s completes the count
    // of 30.
    for (int frame = 1; frame <= 30; ++frame) {
        overlay.countFrame(1.0 + frame / 30.0);
    }
    EXPECT_EQ(overlay.framesPerSecond(), 30);
    overlay.setFrameStats(RenderStats{4, 10});
    EXPECT_EQ(overlay.text(), "30 FPS 4 DC 10 Q");
}

}  // namespace
}  // namespace engine
