#include <gtest/gtest.h>

#include "CloudCurtain.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/StageMetrics.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"

namespace {

struct CurtainFixture : GameTest {
    CurtainFixture() : GameTest({.stageWidth = 568}) {}

    std::shared_ptr<engine::Sprite> layer = engine::Sprite::create();
    // A 568 × 320 stage with the packaged sizes of the clouds and of the logo on the right one.
    CloudCurtain curtain{*layer,
                         TestTexture::make(420, 400),
                         TestTexture::make(420, 400),
                         TestTexture::make(200, 84),
                         568,
                         320,
                         *juggler};
};

TEST_F(CurtainFixture, StartsOpenAndHiddenWithClosedEdges340FromTheCentre) {
    const auto& left = curtain.leftCloud();
    const auto& right = curtain.rightCloud();
    EXPECT_EQ(layer->numChildren(), 2);
    EXPECT_FALSE(left->visible());
    EXPECT_FALSE(curtain.logo()->visible());
    EXPECT_FLOAT_EQ(left->x(), -420 - 20);
    // The centred logo reaches 20 past the right cloud's inner edge, and goes off screen with it.
    EXPECT_FLOAT_EQ(right->x(), 568 + 440 + 20);
    EXPECT_FLOAT_EQ(left->y(), 160);
    EXPECT_FLOAT_EQ(curtain.leftClosedX(), 284 - 340);
    EXPECT_FLOAT_EQ(curtain.rightClosedX(), 284 + 340);
}

TEST_F(CurtainFixture, ClosingAtOnceNeedsNoFrame) {
    curtain.moveCloudsIn(0, 0);
    curtain.setLogoVisibility(true);
    EXPECT_TRUE(curtain.leftCloud()->visible());
    EXPECT_FLOAT_EQ(curtain.leftCloud()->x(), curtain.leftClosedX());
    EXPECT_FLOAT_EQ(curtain.rightCloud()->x(), curtain.rightClosedX());
}

TEST_F(CurtainFixture, OpeningHidesEverythingAtItsEndButAnInterruptedOpeningHidesNothing) {
    curtain.moveCloudsIn(0, 0);
    curtain.setLogoVisibility(true);
    curtain.moveCloudsOut(0.25, 0.75);
    advance(0.5);
    curtain.moveCloudsIn(0.1, 1.2);  // before the opening completes
    advance(2);
    EXPECT_TRUE(curtain.leftCloud()->visible());
    EXPECT_TRUE(curtain.logo()->visible());
    EXPECT_FLOAT_EQ(curtain.leftCloud()->x(), curtain.leftClosedX());

    curtain.moveCloudsOut(0.25, 0.75);
    advance(0.9);
    EXPECT_TRUE(curtain.leftCloud()->visible()) << "still opening";
    advance(0.2);
    EXPECT_FALSE(curtain.leftCloud()->visible());
    EXPECT_FALSE(curtain.rightCloud()->visible());
    EXPECT_FALSE(curtain.logo()->visible());
    EXPECT_FLOAT_EQ(curtain.rightCloud()->x(), curtain.rightOpenX());
}

// Closed, on the stage of every window size: the clouds reach past every edge, their unbroken parts overlap
// across the centre, and the logo lies whole and centred on the screen.
TEST(CurtainCoverTest, TheClosedCurtainCoversEveryStageAndShowsTheWholeLogo) {
    const std::pair<int, int> windows[] = {{960, 540},  {1024, 768},  {480, 320},   {470, 320},
                                           {2000, 500}, {1920, 1080}, {2560, 1080}, {800, 600}};
    for (const auto& [windowWidth, windowHeight] : windows) {
        const float width =
            static_cast<float>(engine::computeStageMetrics(windowWidth, windowHeight).designWidth);
        engine::Juggler juggler;
        const auto layer = engine::Sprite::create();
        // The packaged sizes of "cloud_left", "cloud_right" and "title".
        CloudCurtain curtain{*layer,
                             TestTexture::make(420, 400),
                             TestTexture::make(420, 400),
                             TestTexture::make(200, 84),
                             width,
                             320,
                             juggler};
        curtain.moveCloudsIn(0, 0);
        curtain.setLogoVisibility(true);
        // Whole clouds (pictures and the bands that lengthen them), and the pictures alone.
        const engine::Rectangle left = curtain.leftCloud()->getBounds(layer.get());
        const engine::Rectangle right = curtain.rightCloud()->getBounds(layer.get());
        // A cloud's picture, and the band that lengthens it on a wide stage (empty when it has none).
        const auto partOf = [&](const std::shared_ptr<engine::Sprite>& cloud, bool band) {
            for (int i = 0; i < cloud->numChildren(); ++i) {
                const auto child = cloud->childAt(i);
                const bool isBand = std::dynamic_pointer_cast<engine::Image>(child) == nullptr;
                if (isBand == band && child != curtain.logo()) {
                    return child->getBounds(layer.get());
                }
            }
            return engine::Rectangle{};
        };
        const std::string size = std::to_string(windowWidth) + "x" + std::to_string(windowHeight);
        const engine::Rectangle leftPicture = partOf(curtain.leftCloud(), false);
        const engine::Rectangle rightPicture = partOf(curtain.rightCloud(), false);
        EXPECT_LE(left.left(), 0) << size;
        EXPECT_GE(right.right(), width) << size;
        for (const engine::Rectangle& cloud : {left, right}) {
            EXPECT_LE(cloud.top(), 0) << size;
            EXPECT_GE(cloud.bottom(), 320) << size;
        }
        // Nothing but cloud from the screen's edge to the picture: a band, when there is one, reaches into
        // it.
        const engine::Rectangle leftBand = partOf(curtain.leftCloud(), true);
        const engine::Rectangle rightBand = partOf(curtain.rightCloud(), true);
        EXPECT_EQ(leftBand.isEmpty(), width <= 640) << size;
        if (!leftBand.isEmpty()) {
            EXPECT_GT(leftBand.right(), leftPicture.left()) << size;
            EXPECT_LT(rightBand.left(), rightPicture.right()) << size;
        }
        const float leftSolidEnd = leftPicture.left() + CloudCurtain::kSolidShare * leftPicture.width;
        const float rightSolidStart = rightPicture.right() - CloudCurtain::kSolidShare * rightPicture.width;
        EXPECT_GT(leftSolidEnd - rightSolidStart, 20.0f) << size << ": a gap between the clouds";
        const engine::Rectangle logo = curtain.logo()->getBounds(layer.get());
        EXPECT_GE(logo.left(), 0) << size;
        EXPECT_LE(logo.right(), width) << size;
        EXPECT_GE(logo.top(), 0) << size;
        EXPECT_LE(logo.bottom(), 320) << size;
        EXPECT_NEAR(logo.x + logo.width / 2, width / 2, 0.5f) << size;
        EXPECT_NEAR(logo.width, 200, 0.5f) << size << ": the logo keeps its size";
    }
}

TEST_F(CurtainFixture, AClosedCurtainLetsNoTapThroughAndAnOpenOneEveryTap) {
    const auto beneath = engine::Quad::create(568, 320);  // the screen of the state behind the clouds
    stage->addChild(beneath);
    int tapsBeneath = 0;
    const auto listener = beneath->addEventListener<engine::TouchEvent>(
        engine::TouchEvent::TOUCH, [&tapsBeneath](engine::TouchEvent&) { ++tapsBeneath; });
    stage->addChild(layer);
    const auto tapEverywhere = [this] {
        for (float x = 4; x < 568; x += 40) {
            for (float y = 12; y < 320; y += 40) {
                tap(x, y);
            }
        }
    };

    curtain.moveCloudsIn(0, 0);
    curtain.setLogoVisibility(true);
    tapEverywhere();
    EXPECT_EQ(tapsBeneath, 0);

    curtain.moveCloudsOut(0, 0.5);
    advance(40.0 / 60.0);
    tapEverywhere();
    EXPECT_GT(tapsBeneath, 0);
}

}  // namespace
