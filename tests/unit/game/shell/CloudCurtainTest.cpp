/*
 * Checks where a curtain of two clouds and a logo stands, when it shows and which taps it stops.
 * The fixture builds the curtain once on its own sprite layer, and the tests read positions and
 * visibility straight from the curtain's parts. The curtain is given the fixture's juggler, so a
 * timed move shows its result after advance(), while a move with both times at zero is finished on
 * return.
 */
#include <gtest/gtest.h>

#include "CloudCurtain.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"

namespace {

struct CurtainFixture : GameTest {
    CurtainFixture() : GameTest({.stageWidth = 568}) {}

    // Must stay declared before curtain, because members are built in this order and the curtain's
    // initialiser dereferences layer.
    std::shared_ptr<engine::Sprite> layer = engine::Sprite::create();
    // A 568 × 320 stage with 400-wide clouds and a logo on the right one.
    CloudCurtain curtain{*layer,
                         TestTexture::make(400, 300),
                         TestTexture::make(400, 300),
                         TestTexture::make(100, 50),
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
    EXPECT_FLOAT_EQ(left->x(), -400 - 20);
    EXPECT_FLOAT_EQ(right->x(), 568 + 400 + 20);
    EXPECT_FLOAT_EQ(left->y(), 160);
    // Half the 568-wide stage is 284, so the closed x values are 284 - 340 = -56 and 284 + 340 =
    // 624, both outside the stage.
    EXPECT_FLOAT_EQ(curtain.leftClosedX(), 284 - 340);
    EXPECT_FLOAT_EQ(curtain.rightClosedX(), 284 + 340);
    EXPECT_FLOAT_EQ(curtain.logo()->x(), 220);
    EXPECT_FLOAT_EQ(curtain.logo()->y(), 160);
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
    // The two times add up to 1.3 seconds, so this advance also passes the moment at which the
    // abandoned opening would have hidden the clouds.
    advance(2);
    EXPECT_TRUE(curtain.leftCloud()->visible());
    EXPECT_TRUE(curtain.logo()->visible());
    EXPECT_FLOAT_EQ(curtain.leftCloud()->x(), curtain.leftClosedX());

    curtain.moveCloudsOut(0.25, 0.75);
    // The opening takes 0.25 + 0.75 = 1 second in all: at 0.9 the clouds still show, at 1.1 they
    // are hidden.
    advance(0.9);
    EXPECT_TRUE(curtain.leftCloud()->visible()) << "still opening";
    advance(0.2);
    EXPECT_FALSE(curtain.leftCloud()->visible());
    EXPECT_FALSE(curtain.rightCloud()->visible());
    EXPECT_FALSE(curtain.logo()->visible());
    EXPECT_FLOAT_EQ(curtain.rightCloud()->x(), curtain.rightOpenX());
}

TEST_F(CurtainFixture, AClosedCurtainLetsNoTapThroughAndAnOpenOneEveryTap) {
    const auto beneath = engine::Quad::create(568, 320);  // the screen of the state behind the clouds
    stage->addChild(beneath);
    int tapsBeneath = 0;
    const auto listener = beneath->addEventListener<engine::TouchEvent>(
        engine::TouchEvent::TOUCH, [&tapsBeneath](engine::TouchEvent&) { ++tapsBeneath; });
    stage->addChild(layer);
    const auto tapEverywhere = [this] {
        // Steps of 40 give 15 columns (4 to 564) and 8 rows (12 to 292), 120 taps spread over the
        // stage.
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
