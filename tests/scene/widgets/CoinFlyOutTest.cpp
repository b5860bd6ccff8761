/*
 * Exercises coin flights from a dialog layer to a credit bar, on a clock that moves only when a
 * test calls advance. Each flight reports to a recording bar, whose ticks and roll-ups are read at
 * moments just before and after the expected events. Landings tick the bar and an optional end
 * action rolls it up, so the tests fix the order of these two as well as their number. Other cases
 * destroy the layer's content, the flight object or the bar while callbacks are pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "support/GameTest.h"
#include "widgets/CoinFlyOut.h"
#include "widgets/CoinTarget.h"

namespace {

// A bar that counts like the real one: a tick adds one credit up to the true balance, a roll-up
// shows the true balance; it writes down what it was told.
struct RecordingBar : CoinTarget {
    engine::Point getCoinLocation() const override { return {40, 20}; }
    float getCoinScale() const override { return 0.8f; }
    void balanceUpTick() override {
        shown = std::min(shown + 1, truth);
        ++ticks;
    }
    void balanceRollUp() override {
        shown = truth;
        ++rollUps;
    }

    std::int64_t shown = 0;
    std::int64_t truth = 0;
    int ticks = 0;
    int rollUps = 0;
};

// The layer sits at (300, 200) while the bar reports (40, 20) in global coordinates, so a coin
// reaches the bar only if its target is converted into the layer's own space, here (-260, -180).
struct CoinFlyOutTest : GameTest {
    CoinFlyOutTest() {
        layer->setPosition(300, 200);
        stage->addChild(layer);
    }

    // The chime is left out, but the start of a flight also plays "coin2", so effects has to be
    // cleared after fly for this to count landings alone.
    int coinSounds() const {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [](const std::string& e) {
            return e == "coin1" || e == "coin2";
        }));
    }
    int coinsOnLayer() const { return layer->numChildren() - 1; }  // less the dialog's own picture

    std::shared_ptr<RecordingBar> bar = std::make_shared<RecordingBar>();
    std::shared_ptr<engine::Sprite> layer = engine::Sprite::create();
};

TEST_F(CoinFlyOutTest, TimingsFollowTheCoinCountOnTheManualClock) {
    struct Case {
        std::int64_t amount;
        bool daily;
        int coins;
        double endAt;
    };
    // The end time is a base plus 0.025 s for each coin after the first: 50 coins give 0.71 + 49 *
    // 0.025 = 1.935, and 80 daily coins give 0.8 + 79 * 0.025 = 2.775. Zero coins still take the
    // base time, because the roll-up has to come even when nothing flies.
    for (const Case c : {Case{0, false, 0, 0.71}, Case{1, false, 1, 0.71}, Case{2, false, 2, 0.735},
                         Case{50, false, 50, 1.935}, Case{10'000, false, 50, 1.935},
                         Case{10'000, true, 80, 2.775}, Case{0, true, 0, 0.8}}) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << (c.daily ? " daily" : ""));
        bar = std::make_shared<RecordingBar>();
        // Ticks are capped at truth, so it must hold the final balance before any coin lands.
        bar->truth = c.amount;
        effects.clear();
        layer->removeChildren(true);
        layer->addChild(engine::Sprite::create());
        auto settings =
            c.daily ? CoinFlyOutSettings::dailyWheelPrize({-85, -30}) : CoinFlyOutSettings::collectCredits();
        CoinFlyOut flyOut(bar, settings);
        flyOut.fly(*layer, c.amount);
        EXPECT_EQ(coinsOnLayer(), c.coins);
        EXPECT_EQ(effects, (std::vector<std::string>{"positive_chime_long", "coin2"}));
        effects.clear();  // from here on only landings sound
        EXPECT_NEAR(CoinFlyOut::endSeconds(c.coins, settings.scatterSeconds), c.endAt, 1e-9);

        // Landings are 0.025 s apart and the last comes 0.01 s after the end action, so the one
        // before it fell 0.015 s before the end. With 50 coins the bar has therefore had 49 ticks
        // here.
        advance(c.endAt - 0.002);
        EXPECT_EQ(bar->rollUps, 0);
        EXPECT_EQ(bar->ticks, std::max(c.coins - 1, 0));
        EXPECT_LE(bar->shown, bar->truth);
        advance(0.004);
        EXPECT_EQ(bar->rollUps, 1);
        EXPECT_EQ(bar->shown, bar->truth);
        advance(0.006);  // the last landing falls 0.01 s after the end action
        EXPECT_EQ(bar->ticks, std::max(c.coins - 1, 0));
        advance(0.004);
        // This last tick follows the roll-up, and the cap at truth keeps it from showing one
        // credit too many.
        EXPECT_EQ(bar->ticks, c.coins);
        EXPECT_EQ(coinsOnLayer(), 0);
        EXPECT_EQ(coinSounds(), (c.coins + 1) / 2);  // even indices only
    }
}

TEST_F(CoinFlyOutTest, CoinsLeaveOneAfterTheOtherFirstOnTopAndReachTheBarAtItsScale) {
    bar->truth = 100;
    CoinFlyOut flyOut(bar, CoinFlyOutSettings::collectCredits());
    flyOut.fly(*layer, 3);
    ASSERT_EQ(layer->numChildren(), 3);
    // The layer holds no picture in this test, so child indices map straight to coins, in reverse:
    // the first to leave is the last child.
    const auto first = layer->childAt(2);  // on top
    const auto last = layer->childAt(0);
    EXPECT_EQ(first->x(), 0.0f);
    EXPECT_EQ(first->y(), -10.0f);
    EXPECT_EQ(first->scaleX(), 0.8f);

    advance(0.0099);  // coin 2 waits 0.01 s before it scatters
    EXPECT_EQ(last->x(), 0.0f);
    EXPECT_EQ(last->y(), -10.0f);
    advance(0.02);
    EXPECT_LE(std::abs(last->x()), 40.0f);
    EXPECT_LE(std::abs(last->y() + 10.0f), 20.0f);
    const engine::Point resting{last->x(), last->y()};
    // The clock stands at 0.0299 s here, so subtracting it lands exactly on 0.56 s, the last
    // moment at which the coin must still be resting.
    advance(0.56 - 0.0299);  // coin 2 leaves its pause at 0.01 + 0.01 + 0.5 + 0.04 = 0.56 s
    EXPECT_EQ(last->x(), resting.x);
    EXPECT_EQ(last->y(), resting.y);
    advance(0.199);
    // Measured at the pivot and in global space, since the coin's x and y are relative to the
    // offset layer.
    const engine::Point atBar = last->localToGlobal({last->pivotX(), last->pivotY()});
    EXPECT_NEAR(atBar.x, 40.0f, 1.0f);
    EXPECT_NEAR(atBar.y, 20.0f, 1.0f);
    EXPECT_NEAR(last->scaleX(), 0.8f, 0.01f);
}

TEST_F(CoinFlyOutTest, TheScreenGoingMidFlightTicksNothingAndCancelsItsEndButLandingsStillSound) {
    bar->truth = 10;
    auto flyOut = std::make_unique<CoinFlyOut>(bar, CoinFlyOutSettings::collectCredits());
    bool afterEnd = false;
    flyOut->fly(*layer, 10, [&afterEnd] { afterEnd = true; });
    effects.clear();  // the start sounds
    // The first landing is due at 0.72 s, so at 0.6 s every coin is still under way and all ten
    // landings lie ahead.
    advance(0.6);
    const int ticksBefore = bar->ticks;
    layer->removeChildren(true);  // the dialog closes and disposes its content
    flyOut.reset();
    advance(2.0);
    EXPECT_EQ(bar->ticks, ticksBefore);
    EXPECT_EQ(bar->rollUps, 0);
    EXPECT_FALSE(afterEnd);
    // Even indices 0, 2, 4, 6 and 8 sound, so ten coins give five sounds even though their sprites
    // are gone.
    EXPECT_EQ(coinSounds(), 5);
}

TEST_F(CoinFlyOutTest, ThePrizeRowsEndReachesTheBarAfterTheScreenButNeverAGoneBar) {
    bar->truth = 5;
    auto flyOut = std::make_unique<CoinFlyOut>(bar, CoinFlyOutSettings::tournamentPrize());
    flyOut->fly(*layer, 5);
    // Dropping the flight object before its end shows that the pending roll-up does not depend on
    // it.
    flyOut.reset();
    advance(1.0);
    EXPECT_EQ(bar->rollUps, 1);
    EXPECT_EQ(bar->ticks, 0);

    flyOut = std::make_unique<CoinFlyOut>(bar, CoinFlyOutSettings::tournamentPrize());
    flyOut->fly(*layer, 5);
    // The fixture's pointer is null from here on, so the test can only check that the pending end
    // runs through without touching the bar.
    bar.reset();  // the bar went with its screen
    advance(1.0);
    SUCCEED();
}

TEST_F(CoinFlyOutTest, TwoFlightsOnOneBarNeverShowMoreThanTheTrueBalance) {
    bar->truth = 30;
    CoinFlyOut one(bar, CoinFlyOutSettings::collectCredits());
    CoinFlyOut two(bar, CoinFlyOutSettings::dailyBonus({10, 10}));
    one.fly(*layer, 20);
    two.fly(*layer, 20);
    for (int step = 0; step < 300; ++step) {
        advance(0.01);
        ASSERT_LE(bar->shown, bar->truth);
    }
    // Forty ticks arrive for a balance of 30; those beyond it count as ticks but leave the shown
    // value alone.
    EXPECT_EQ(bar->shown, 30);
    EXPECT_EQ(bar->ticks, 40);
    EXPECT_EQ(bar->rollUps, 1);  // the bonus row has no end action
}

TEST_F(CoinFlyOutTest, AmountsArePassedInSixtyFourBitsAndCapped) {
    // The second argument is the ceiling and zero the floor, so a negative amount gives no coins
    // instead of a negative count.
    EXPECT_EQ(CoinFlyOut::coinCount(5'000'000'000LL, 50), 50);
    EXPECT_EQ(CoinFlyOut::coinCount(-5'000'000'000LL, 50), 0);
    EXPECT_EQ(CoinFlyOut::coinCount(7, 80), 7);
}

}  // namespace
