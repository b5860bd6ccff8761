#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display/Sprite.h"
#include "support/GameTest.h"
#include "widgets/CoinFlyOut.h"
#include "widgets/CoinTarget.h"

namespace {

// A landing point that writes down what the coins tell it.
struct RecordingTarget : CoinTarget {
    engine::Point getCoinLocation() const override { return {40, 20}; }
    float getCoinScale() const override { return 0.8f; }
    void balanceUpTick() override { calls.push_back("tick"); }
    void balanceRollUp() override { calls.push_back("rollUp"); }

    int ticks() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "tick")); }
    std::vector<std::string> calls;
};

struct CoinFlyOutTest : GameTest {
    CoinFlyOutTest() {
        content->setPosition(300, 200);
        stage->addChild(content);
    }

    std::shared_ptr<CoinFlyOut> fly(std::int64_t credits) {
        auto flight = CoinFlyOut::create(target, credits);
        content->addChild(flight);
        flight->start({0, 0}, [this] { ++finishes; });
        return flight;
    }

    std::shared_ptr<RecordingTarget> target = std::make_shared<RecordingTarget>();
    std::shared_ptr<engine::Sprite> content = engine::Sprite::create();
    int finishes = 0;
};

TEST_F(CoinFlyOutTest, EveryCoinLandsOnTheTargetAtItsScaleTicksItAndTheLastRollsItUp) {
    const auto flight = fly(1000);
    EXPECT_EQ(flight->coinCount(), CoinFlyOut::kMaxCoins);
    advance(CoinFlyOut::kHopSeconds + CoinFlyOut::kFlightSeconds - 0.05);
    EXPECT_EQ(target->ticks(), 0);
    advance(CoinFlyOut::kStagger * 49 + 0.04);
    advance(0.1);
    EXPECT_EQ(target->ticks(), 50);
    EXPECT_EQ(target->calls.back(), "rollUp");
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(flight->numChildren(), 0);
}

TEST_F(CoinFlyOutTest, ACoinEndsOnTheTargetsLocationAtItsScale) {
    const auto flight = fly(1);
    const auto coin = flight->childAt(0);
    advance(CoinFlyOut::kHopSeconds + CoinFlyOut::kFlightSeconds - 0.001);
    const engine::Point at = coin->localToGlobal({coin->pivotX(), coin->pivotY()});
    EXPECT_NEAR(at.x, 40.0f, 2.0f);
    EXPECT_NEAR(at.y, 20.0f, 2.0f);
    EXPECT_NEAR(coin->scaleX(), 0.8f, 0.01f);
    advance(0.01);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"tick", "rollUp"}));
}

TEST_F(CoinFlyOutTest, FewCreditsFlyAsManyCoinsAndNoneFinishAtOnce) {
    EXPECT_EQ(fly(3)->coinCount(), 3);
    const auto none = fly(0);
    EXPECT_TRUE(none->isFinished());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(target->calls, std::vector<std::string>{"rollUp"});
}

TEST_F(CoinFlyOutTest, AFlightEndedEarlyRollsUpOnceAndAFlightDestroyedWithItsDialogTellsNobody) {
    const auto ended = fly(10);
    advance(0.3);
    ended->finish();
    ended->finish();
    EXPECT_EQ(target->calls, std::vector<std::string>{"rollUp"});
    EXPECT_EQ(finishes, 1);

    target->calls.clear();
    fly(10);
    content->removeChildren(true);  // the dialog closes and disposes its content
    advance(2.0);
    EXPECT_TRUE(target->calls.empty());
    EXPECT_EQ(finishes, 1);
}

TEST_F(CoinFlyOutTest, ATargetThatIsGoneIsNotTold) {
    const auto flight = fly(5);
    target.reset();
    advance(2.0);
    EXPECT_TRUE(flight->isFinished());
    EXPECT_EQ(finishes, 1);
}

}  // namespace
