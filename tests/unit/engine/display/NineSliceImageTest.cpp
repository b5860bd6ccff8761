/*
 * Checks nine-slice scaling first as plain geometry, where a function returns patches that pair a
 * texture rectangle with a local one, and then as pixels drawn off screen. Borders must keep their
 * size on screen, so the patches are computed with the scale in hand and the centre takes up the
 * rest.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/display/NineSliceImage.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/textures/RootTexture.h"

namespace engine {
namespace {

// The column widths on screen (local width × scale), left to right, of the patches of the top row.
std::vector<float> topRowWidthsOnScreen(const std::vector<NineSlicePatch>& patches, float scaleX) {
    std::vector<float> widths;
    for (const auto& patch : patches) {
        // Patches of the top row begin at local y = 0 exactly, so no tolerance is needed.
        if (patch.local.y == 0.0f) {
            widths.push_back(patch.local.width * scaleX);
        }
    }
    return widths;
}

TEST(NineSlicePatchesTest, BordersKeepTheirSizeOnScreenWhateverStretchesTheImage) {
    // The loading bar's background: 91 × 20 points with the centre (3, 3, 85, 14), shown 150 wide.
    const Rectangle centre{3, 3, 85, 14};
    // In the scaled case the scale is about 1.648, so a border is 3 / 1.648 = 1.82 local units
    // wide and the centre 87.36, which show as 3 and 144. A mirror flips only the sign. At a width
    // of 4 the two borders no longer fit and share it equally, leaving out the centre.
    const struct {
        const char* how;
        float localWidth;
        float scaleX;
        std::vector<float> expectedWidths;
    } cases[] = {
        {"sized", 150, 1, {3, 144, 3}},
        {"scaled", 91, 150.0f / 91.0f, {3, 144, 3}},
        {"mirrored", 91, -150.0f / 91.0f, {-3, -144, -3}},
        {"as drawn", 91, 1, {3, 85, 3}},
        {"narrower than its borders", 4, 1, {2, 2}},
        {"no width at all", 0, 1, {}},
        {"scaled to nothing", 91, 0, {}},
    };
    for (const auto& c : cases) {
        const auto patches = nineSlicePatches(91, 20, centre, c.localWidth, 20, c.scaleX, 1);
        const auto widths = topRowWidthsOnScreen(patches, c.scaleX);
        ASSERT_EQ(widths.size(), c.expectedWidths.size()) << c.how;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            EXPECT_NEAR(widths[i], c.expectedWidths[i], 1e-3) << c.how << ", column " << i;
        }
    }
}

TEST(NineSlicePatchesTest, EachPatchShowsItsOwnPartOfTheTexture) {
    // The red badge: a 6 × 6 swatch sliced at (2, 2, 2, 2), stretched to 20 × 10.
    const auto patches = nineSlicePatches(6, 6, {2, 2, 2, 2}, 20, 10);
    // Patches run row by row from the top left, so index 4 is the centre, 20 - 2 - 2 wide and 10 -
    // 2 - 2 high, and index 8 the bottom right corner.
    ASSERT_EQ(patches.size(), 9u);
    EXPECT_EQ(patches[0].source, (Rectangle{0, 0, 2, 2}));
    EXPECT_EQ(patches[4].source, (Rectangle{2, 2, 2, 2}));
    EXPECT_EQ(patches[4].local, (Rectangle{2, 2, 16, 6}));
    EXPECT_EQ(patches[8].source, (Rectangle{4, 4, 2, 2}));
    EXPECT_EQ(patches[8].local, (Rectangle{18, 8, 2, 2}));

    // A centre reaching past the texture is kept inside it: no border on the right.
    const auto clamped = nineSlicePatches(6, 6, {2, 0, 10, 6}, 20, 6);
    // The centre is cut from 10 to 4 wide and fills the full height, which leaves a single row of
    // a left border and the centre.
    ASSERT_EQ(clamped.size(), 2u);
    EXPECT_EQ(clamped[1].source, (Rectangle{2, 0, 4, 6}));
    EXPECT_EQ(clamped[1].local, (Rectangle{2, 0, 18, 6}));
}

TEST(NineSliceImageTest, DrawsStretchedCentreAndSharpCorners) {
    RenderTarget target = RenderTarget::offscreen(80, 40);
    // 6 × 6: a red ring two pixels thick round a blue 2 × 2 centre.
    const DecodedImage picture = DecodedImage::filled(6, 6, 0xFF0000FF);
    const SDL_Rect inside{2, 2, 2, 2};
    SDL_FillRect(picture.surface(), &inside, SDL_MapRGBA(picture.surface()->format, 0, 0, 255, 255));
    auto badge = NineSliceImage::create(RootTexture::create(target.renderer(), picture), {2, 2, 2, 2});
    badge->setWidth(60);
    badge->setHeight(30);
    auto stage = Stage::create(80, 40);
    stage->addChild(badge);

    SdlPainter painter(target.renderer());
    painter.setViewport({0, 0, 80, 40}, 80, 40);
    target.clear(0x000000);
    painter.begin();
    stage->renderTree(painter);
    painter.end();
    const FrameCapture frame = target.capture();

    const Rgba red{255, 0, 0, 255};
    EXPECT_EQ(frame.pixel(30, 15), (Rgba{0, 0, 255, 255}));
    // Plain stretching by 10 would make the border 20 pixels wide and this pixel red.
    EXPECT_EQ(frame.pixel(4, 15), (Rgba{0, 0, 255, 255}));  // the border stays two pixels wide
    EXPECT_EQ(frame.pixel(1, 15), red);
    EXPECT_EQ(frame.pixel(30, 1), red);
    EXPECT_EQ(frame.pixel(58, 28), red);
    EXPECT_EQ(frame.pixel(65, 15), (Rgba{0, 0, 0, 255}));
    // The nine patches share one texture, so the painter can send them in a single draw call.
    EXPECT_EQ(painter.stats().drawCalls, 1);
    EXPECT_EQ(painter.stats().quads, 9);
}

}  // namespace
}  // namespace engine
