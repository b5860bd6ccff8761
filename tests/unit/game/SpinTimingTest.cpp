// A spin's result is presented no sooner than the model's minimum spin time after sending,
// counted on the engine clock, while its model writes land the moment the reply arrives.
#include <gtest/gtest.h>

#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;

class SpinTimingTest : public DatabaseFixture {
protected:
    // Counts successful completions only; an error reply fails the test at once.
    void spin() {
        Database::pullHandle(
            owner, 12, 9, 25, "MULTIPLIER_NONE", [this](SpinResult) { ++completions; },
            [](const DatabaseError& error) { ADD_FAILURE() << error.errorID; });
    }

    // The reply carries visible model changes: level 8, and six of multiplier id 2, which the
    // model files under MULTIPLIER_X3.
    static std::string spinReply() {
        return signedReply(
            json::parse(R"({"winnings": 10, "level_progress": {"level": 8, "range": 10, "exp": 1},
                                               "multipliers": [{"multiplier_id": 2, "amount": 6}]})"));
    }

    // Ties the request to a lifetime that a test can end with reset().
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    int completions = 0;
};

TEST_F(SpinTimingTest, FastReplyWaitsOutTheMinimumSpinTime) {
    spin();
    advance(0.3);
    respond(0, spinReply());
    drain();

    auto& user = UserInfo::getInstance();
    EXPECT_EQ(user.experienceLevel, 8) << "the model is written on arrival";
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X3"), 6);
    EXPECT_EQ(completions, 0);
    // The clock reads 0.3 + 0.49 = 0.79 s, just under the 0.8 s minimum; the next step brings it
    // to 0.81 s.
    advance(0.49);
    EXPECT_EQ(completions, 0);
    advance(0.02);
    EXPECT_EQ(completions, 1);
    // A long further wait shows that the result is not presented twice.
    advance(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(SpinTimingTest, SlowReplyIsPresentedOnTheNextFrame) {
    spin();
    advance(0.9);
    respond(0, spinReply());
    drain();
    EXPECT_EQ(UserInfo::getInstance().experienceLevel, 8);
    // Even without a wait it goes through the juggler, never inside the reply's own call.
    EXPECT_EQ(completions, 0);
    advance(1.0 / 60.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(SpinTimingTest, MinimumComesFromTheModel) {
    // The value is in milliseconds, so the result is still held at 1.9 s and is out by 2.05 s.
    UserInfo::getInstance().minimumSpinTime = 2000;
    spin();
    respond(0, spinReply());
    advance(1.9);
    EXPECT_EQ(completions, 0);
    advance(0.15);
    EXPECT_EQ(completions, 1);
}

TEST_F(SpinTimingTest, HeldResultWaitsWhileTheGameIsInTheBackground) {
    spin();
    respond(0, spinReply());
    drain();
    juggler->pause();
    // Three seconds on a paused juggler do not count towards the wait, which still needs its 0.8 s
    // after resume().
    advance(3);
    EXPECT_EQ(completions, 0);
    juggler->resume();
    advance(0.81);
    EXPECT_EQ(completions, 1);
}

// The bonus reply arrives second but is presented first, and its balance of 900 is already in the
// model when the held spin completes.
TEST_F(SpinTimingTest, LaterRepliesReachTheModelBeforeTheHeldSpin) {
    std::vector<std::string> order;
    Database::pullHandle(
        owner, 12, 9, 25, "MULTIPLIER_NONE",
        [&](SpinResult) {
            order.push_back("spin at " + std::to_string(UserInfo::getInstance().creditBalance));
        },
        [](const DatabaseError&) {});
    Database::collectCreditBonusLimited(
        owner, [&](CreditBonusResult) { order.push_back("bonus"); }, [](const DatabaseError&) {});
    respond(0, spinReply());
    respond(1, signedReply({{"credit_balance", 900}}));
    advance(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"bonus", "spin at 900.000000"}));
}

TEST_F(SpinTimingTest, HeldSpinOfAGoneOwnerIsDropped) {
    spin();
    respond(0, spinReply());
    drain();
    // The owner goes after the reply was handled, so the check has to happen at presentation time
    // too.
    owner.reset();
    advance(1.0);
    EXPECT_EQ(completions, 0);
}

}  // namespace
