/*
 * Checks the experience meter: its level text, the place of its fill, and the tweens that move the
 * fill. The fill's horizontal scale is the progress shown, from 0 for empty to 1 for full. Tests
 * call setExperienceLevelXP, with or without explicit durations, then advance the clock and read
 * the scale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SlotMachine/ExperienceMeter.h"
#include "UserInfo.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"

namespace {

struct ExperienceMeterTest : GameTest {
    // The pictures and the user's level are set before create(), because a new meter takes its
    // level from UserInfo.
    ExperienceMeterTest() {
        game_testing::addHudPictures(*this);
        UserInfo& user = UserInfo::getInstance();
        user.experienceLevel = 7;
        user.experienceLevelXP = 50;
        user.experienceLevelRange = 200;
        meter = ExperienceMeter::create();
    }

    float fill() const { return meter->fill()->scaleX(); }

    std::shared_ptr<ExperienceMeter> meter;
};

TEST_F(ExperienceMeterTest, ANewMeterShowsTheModelsLevelOverAnEmptyBar) {
    EXPECT_EQ(meter->levelLabel()->text(), "Level: 7");
    EXPECT_EQ(meter->currentLevel(), 7);
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_FALSE(meter->touchable());
    // The model holds 50 of 200, but a new meter does not fill by itself, however long it waits.
    advance(2.0);
    EXPECT_EQ(fill(), 0.0f);
}

TEST_F(ExperienceMeterTest, TheFillSitsInsideTheFrameAndGrowsToTheRight) {
    meter->setExperienceLevelXP(200, 200, 7, 0.0, 0.0);
    const auto bounds = meter->fill()->getBounds(meter.get());
    // The full fill starts at -44, 1.5 inside the frame's left edge, and its width of 88 takes it
    // to 44.
    EXPECT_FLOAT_EQ(bounds.x, -45.5f + 1.5f);
    EXPECT_FLOAT_EQ(bounds.y + bounds.height, 32.0f - 1.5f);
    EXPECT_FLOAT_EQ(bounds.width, 88.0f);
}

TEST_F(ExperienceMeterTest, ProgressIsTheShareOfTheLevelCappedAtFull) {
    struct Case {
        std::int64_t xp;
        std::int64_t range;
        float shown;
    };
    // 900 of 200 would be 4.5 and is capped at 1. A range of 0 counts as full, so nothing is
    // divided by zero.
    for (const Case& c : {Case{50, 200, 0.25f}, Case{200, 200, 1.0f}, Case{900, 200, 1.0f},
                          Case{0, 200, 0.0f}, Case{10, 0, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.xp) + " of " + std::to_string(c.range));
        meter->setExperienceLevelXP(c.xp, c.range, 3, 0.0, 0.25);
        advance(0.3);
        EXPECT_FLOAT_EQ(fill(), c.shown);
    }
}

TEST_F(ExperienceMeterTest, ALevelChangeEmptiesTheBarThenRefillsIt) {
    meter->setExperienceLevelXP(150, 200, 7, 0.0, 0.0);
    ASSERT_FLOAT_EQ(fill(), 0.75f);

    // Durations 0 and 0.5: empty at once, full progress half a second later.
    meter->setExperienceLevelXP(40, 400, 8, 0.0, 0.5);
    EXPECT_EQ(meter->levelLabel()->text(), "Level: 8");
    EXPECT_LT(fill(), 0.05f);
    advance(0.25);
    EXPECT_GT(fill(), 0.0f);
    EXPECT_LT(fill(), 0.1f);
    // 0.55 s have now passed, more than the 0.5 s refill, so the bar rests at 40 / 400 = 0.1.
    advance(0.3);
    EXPECT_FLOAT_EQ(fill(), 0.1f);

    // With a first duration the refill waits for the emptying.
    meter->setExperienceLevelXP(300, 400, 9, 0.4, 0.2);
    advance(0.4);
    EXPECT_NEAR(fill(), 0.0f, 0.001f);
    advance(0.25);
    EXPECT_FLOAT_EQ(fill(), 0.75f);
}

TEST_F(ExperienceMeterTest, TheSetterWaitsATenthThenTweensHalfASecondAndTheLatestWins) {
    meter->setExperienceLevelXP(0, 200, 7, 0.0, 0.0);
    meter->setExperienceLevelXP(100);  // a spin's preview
    // The wait of a tenth has just ended, so the bar is still empty. At 0.35 s the tween is
    // halfway through and below its goal of 100 / 200 = 0.5.
    advance(0.1);
    EXPECT_EQ(fill(), 0.0f);
    advance(0.25);
    EXPECT_GT(fill(), 0.0f);
    EXPECT_LT(fill(), 0.5f);
    meter->setExperienceLevelXP(400);  // past the end of the level: full until the level changes
    // Covers the new wait and tween, 0.6 s together. The bar stops at 1 while the stored amount
    // stays 400.
    advance(0.7);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_EQ(meter->experienceLevelXP(), 400);
}

TEST_F(ExperienceMeterTest, ADestroyedMeterStopsItsRefill) {
    meter->setExperienceLevelXP(100, 200, 7, 0.3, 0.2);
    // Taken before destroy() so that the scale can be read afterwards. A refill that survived
    // would have reached 0.5 within the second.
    const auto fillPicture = meter->fill();
    meter->destroy();
    advance(1.0);
    EXPECT_EQ(fillPicture->scaleX(), 0.0f);
}

}  // namespace
