/*
 * Tests the loading bar's placement, its glide towards reported progress and the single delayed
 * callback once progress reaches 1. The callback raises a counter, and the clock is stepped to
 * either side of the delay.
 */
#include <gtest/gtest.h>

#include "LoadingBar.h"
#include "engine/controls/ProgressBar.h"
#include "engine/display/Sprite.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"

namespace {

struct LoadingBarFixture : GameTest {
    // Usable only until loading finishes, since the bar pointer is null afterwards.
    float shown() const { return bar.bar()->value(); }

    std::shared_ptr<engine::Sprite> screen = engine::Sprite::create();
    int loaded = 0;
    // Declared last because members are built in order and this one needs the screen.
    LoadingBar bar{*screen,  TestTexture::make(91, 20), TestTexture::make(88, 18), 568,
                   *juggler, [this] { ++loaded; }};
};

TEST_F(LoadingBarFixture, SitsLeftOfCentreAndShowsAtLeastAFraction) {
    // 284 is half of the width 568 given above.
    EXPECT_FLOAT_EQ(bar.bar()->x(), 284 - 25);
    EXPECT_FLOAT_EQ(bar.bar()->y(), 140);
    EXPECT_FLOAT_EQ(bar.bar()->barWidth(), 150);
    bar.reportProgress(0.01);
    advance(0.1);
    EXPECT_FLOAT_EQ(shown(), 0.05f);
    bar.reportProgress(0.5);
    advance(0.02);
    EXPECT_GT(shown(), 0.05f);
    EXPECT_LT(shown(), 0.5f) << "the bar glides";
    advance(0.05);
    EXPECT_FLOAT_EQ(shown(), 0.5f);
    EXPECT_EQ(loaded, 0) << "reports below 1 never finish the loading";
}

TEST_F(LoadingBarFixture, FinishesOnce015SecondsAfterTheReportOfOne) {
    bar.reportProgress(1.0);
    EXPECT_TRUE(bar.hasSeenCompletion());
    advance(0.13);
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(bar.bar(), nullptr);
    bar.reportProgress(1.0);  // a second report of 1 schedules nothing more
    advance(0.05);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(bar.bar(), nullptr);
    EXPECT_EQ(screen->numChildren(), 0);
    // Had the second report, made at 0.13 s, scheduled its own finish, it would fall at 0.28 s,
    // within this wait.
    advance(1);
    EXPECT_EQ(loaded, 1);
}

TEST_F(LoadingBarFixture, APausedJugglerHoldsTheSetUp) {
    bar.reportProgress(1.0);
    juggler->pause();
    advance(1);
    EXPECT_EQ(loaded, 0);
    juggler->resume();
    advance(0.2);
    EXPECT_EQ(loaded, 1);
}

}  // namespace
