/*
 * Plays the daily bonus from the wheel spin to the closing of the dialog. A test opens the dialog
 * over the balance bar, spins, and answers the submitted result with a balance and bonus figures;
 * the prize is then shown flying, and the bonuses and the Close button follow. The bar's label is
 * the check on what was paid. The helpers act on the fixture's current dialog, so open has to come
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogDailyCredits.h"
#include "dialogs/DialogError.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/IncrementingTextField.h"

namespace {

// The tests fill this by position, so the order matters: {200, 100, 5, 2} is 200 for today, 100
// per friend, a maximum of 5 friends and a count of 2.
struct Figures {
    std::int64_t coinsToday = 0;
    std::int64_t coinsPerFriend = 0;
    int friendMax = 0;
    int friendCount = 0;
};

struct DialogDailyCreditsTest : GameTest {
    DialogDailyCreditsTest() {
        game_testing::addHudPictures(*this);
        for (const char* name : {"wheel_base", "wheel_bevel"}) {
            addPicture(name, 250, 250);
        }
        addPicture("wheel_center", 60, 60);
        addPicture("wheel_indicator", 30, 20);
        addPicture("wheel_piece", 64, 118);
        addPicture("dialog_bg_huge", 460, 320);
        addPicture("button_blank", 120, 40);
        UserInfo::getInstance().creditBalance = 1000;
        bar->setPosition(200, 290);
        stage->addChild(bar);
        advance(0);
    }

    // A dialog whose twelve slices all hold `prize`, shown and slid in.
    void open(MinigameOption prize) {
        // With equal slices the prize does not depend on where the wheel stops, so the tests need
        // no control over the spin.
        auto info =
            std::make_shared<DailyBonusInfo>(MinigameInfo(88, 3, 1, std::vector<MinigameOption>(12, prize)));
        dialog = DialogDailyCredits::create(bar, info);
        stage->addChild(dialog);
        advance(0.35);
    }

    // Spins, lets the wheel come to rest and answers the submission with these figures.
    void spinAndPay(std::int64_t balance, const Figures& figures) {
        dialog->bonusWheel()->spinButton()->dispatchEventWith(engine::Event::TRIGGERED, true);
        // Covers the spin and the submission. If the ASSERT below fails it leaves this helper
        // alone, and the calling test carries on.
        advance(20.0);
        ASSERT_EQ(http.last().field("command"), "SUBMIT_DAILY_SPIN_RESULTS");
        http.respondNext(signedReply({{"success", true},
                                      {"credit_balance", balance},
                                      {"multipliers", nlohmann::json::array()},
                                      {"daily_bonus",
                                       {{"coins_today", figures.coinsToday},
                                        {"coins_tomorrow", figures.coinsToday + 100},
                                        {"day_count", 2},
                                        {"friend_count", figures.friendCount},
                                        {"coins_per_friend", figures.coinsPerFriend},
                                        {"friend_max", figures.friendMax}}}}));
        // A step of no length lets the reply be handled without using up flight time, so later
        // steps count from the payment.
        advance(0);
    }

    bool showsText(const std::string& text) const {
        for (const auto& shown : dialog->bonusTexts()) {
            if (shown == text) {
                return true;
            }
        }
        return false;
    }
    // Coins and badges share one layer and leave it when they land, so its child count is the
    // number still in the air.
    int coinsInFlight() const { return dialog->subLayerCoin()->numChildren(); }
    std::string shownBalance() const { return bar->balanceLabel()->text(); }

    std::shared_ptr<BalanceManager> bar = BalanceManager::create();
    std::shared_ptr<DialogDailyCredits> dialog;
};

bool inside(const engine::Rectangle& inner, const engine::Rectangle& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

// On the narrowest screen the panel, the wheel and the title stay on it and above the bar, and
// the right column says what to do until the bonuses take its place.
TEST_F(DialogDailyCreditsTest, ThePanelFitsAboveTheBarAndTheColumnExplainsTheSpinUntilTheBonusesCome) {
    open({"CREDITS", 100});
    const engine::Rectangle screen{0, 0, stage->stageWidth(), stage->stageHeight()};
    // Bounds are taken in stage coordinates so that panel, wheel, hint and screen can be compared.
    // The panel has to be the content layer's first child.
    const engine::Rectangle panel = dialog->contentLayer()->childAt(0)->getBounds(stage.get());
    EXPECT_TRUE(inside(panel, screen));
    EXPECT_LE(panel.bottom(), screen.bottom() - DialogDailyCredits::kBarRoom + 0.5f) << "the bar stays clear";
    const engine::Rectangle wheel = dialog->bonusWheel()->getBounds(stage.get());
    EXPECT_TRUE(inside(wheel, panel)) << "wheel " << wheel.y << " panel " << panel.y;
    ASSERT_NE(dialog->spinHint(), nullptr);
    const engine::Rectangle hint = dialog->spinHint()->getBounds(stage.get());
    EXPECT_TRUE(inside(hint, panel));
    EXPECT_GE(hint.x, wheel.right()) << "the hint stands beside the wheel";

    spinAndPay(1300, {100, 0, 0, 0});
    advance(3);
    EXPECT_EQ(dialog->spinHint(), nullptr);
    EXPECT_TRUE(showsText("Returning Day 2 Bonus"));
}

TEST_F(DialogDailyCreditsTest, TheFriendBonusBlockFollowsItsRules) {
    struct Case {
        Figures figures;
        bool block;
        std::int64_t bonus;
        bool bigZero;
        const char* maxLine;  // empty for none
        int coins;
    };
    // The bonus is the smaller of friend count and maximum, times the coins per friend: 9 friends
    // with a maximum of 5 at 10 each give 50. The last row, 5 * 3,000,000,000, does not fit in 32
    // bits and shows that exactly reaching the maximum also brings up the Max line.
    const std::vector<Case> cases = {
        {{0, 100, 0, 4}, false, 0, false, "", 0},        // no friend maximum: no block at all
        {{0, 100, 5, 0}, true, 0, true, "", 0},          // no friends yet
        {{0, 100, 5, 3}, true, 300, false, "", 80},      // under the maximum; coins capped at 80
        {{0, 10, 5, 9}, true, 50, false, "Max 50", 50},  // over it: the capped figure
        {{0, 3'000'000'000, 5, 5}, true, 15'000'000'000, false, "Max 15000000000", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        open({"CREDITS", 0});
        // The figures are written into the dialog's own info and showFriendBonus is called
        // directly, so no spin or reply is needed.
        auto& info = *dialog->dailyBonusInfo();
        info.coinsPerFriend = c.figures.coinsPerFriend;
        info.friendMax = c.figures.friendMax;
        info.friendCount = c.figures.friendCount;
        EXPECT_EQ(DialogDailyCredits::friendBonus(info), c.bonus);
        dialog->showFriendBonus();
        EXPECT_EQ(showsText("Friend Bonus"), c.block);
        EXPECT_EQ(showsText("0"), c.bigZero);
        EXPECT_EQ(showsText(c.maxLine), *c.maxLine != '\0');
        if (c.block) {
            EXPECT_TRUE(showsText(std::to_string(c.figures.friendCount) + " friends"));
            EXPECT_TRUE(showsText("Login with Facebook for friends")) << "a guest is told how to get friends";
        }
        EXPECT_EQ(coinsInFlight(), c.coins);
        dialog->removeFromParent(true);
    }
}

TEST_F(DialogDailyCreditsTest, APowerupPrizeFliesThreeBadgesAndTheBonusesAndCloseFollowAfterThem) {
    open({"MULTIPLIER_X2", 3});
    EXPECT_FALSE(dialog->closeButton()->visible()) << "no way out before the spin";
    spinAndPay(1600, {200, 100, 5, 2});
    EXPECT_EQ(coinsInFlight(), 3);
    // The bonuses and Close must be absent at 0.84 s and present at 0.855 s, which holds their
    // start to a 15 ms window.
    advance(0.84);
    EXPECT_FALSE(showsText("Returning Day 2 Bonus"));
    EXPECT_FALSE(dialog->closeButton()->visible());
    advance(0.015);
    EXPECT_TRUE(showsText("Returning Day 2 Bonus"));
    // This is tomorrow's figure, 200 + 100; the friend bonus is 2 * 100 = 200.
    EXPECT_TRUE(showsText("300"));
    EXPECT_TRUE(showsText("Friend Bonus"));
    EXPECT_TRUE(dialog->closeButton()->visible());
    // Two of the three badges have landed. Today's 200 and the friends' 200 are each capped at 80
    // coins.
    EXPECT_EQ(coinsInFlight(), 1 + 80 + 80) << "the last badge lands just after the bonuses start";
    advance(3.0);
    EXPECT_EQ(shownBalance(), "1,600") << "the bar reaches the paid balance and never passes it";
}

TEST_F(DialogDailyCreditsTest, AWhammyFliesNothingButStillSoundsAndTheBonusesCome) {
    open({"CREDITS", 0});
    spinAndPay(1200, {200, 100, 0, 0});
    EXPECT_EQ(coinsInFlight(), 0);
    // With a prize of 0 nothing lands, so the sound cannot depend on a coin reaching the bar.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "coin2"), effects.end());
    advance(0.79);
    EXPECT_FALSE(showsText("Returning Day 2 Bonus"));
    advance(0.02);
    EXPECT_TRUE(showsText("Returning Day 2 Bonus"));
    // The friend maximum of 0 leaves the block out although 100 coins per friend are offered.
    EXPECT_FALSE(showsText("Friend Bonus"));

    dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED, true);
    EXPECT_EQ(shownBalance(), "1,200") << "Close counts the bar up at once";
    advance(0.5);
    EXPECT_TRUE(dialog->isFinished());
}

TEST_F(DialogDailyCreditsTest, ARefusedSpinShowsTheCodeAndThenTheDialogCloses) {
    open({"CREDITS", 100});
    dialog->bonusWheel()->spinButton()->dispatchEventWith(engine::Event::TRIGGERED, true);
    advance(20.0);
    http.respondNext(nlohmann::json{{"error", 1}, {"code", 1000}, {"message", "no"}}.dump());
    advance(0);
    std::shared_ptr<DialogError> error;
    // Keeps the first DialogError among the children; the cast gives null for other types, and the
    // assertion after the loop stops the test if none was found.
    for (int i = 0; i < dialog->contentLayer()->numChildren(); ++i) {
        error = error ? error : std::dynamic_pointer_cast<DialogError>(dialog->contentLayer()->childAt(i));
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorCode(), 1000);
    advance(0.35);
    error->button()->dispatchEventWith(engine::Event::TRIGGERED, true);
    // Covers the error dialog's slide out and then the closing of the daily dialog beneath it.
    advance(0.8);
    EXPECT_TRUE(dialog->isFinished()) << "the player is not kept in a dialog that cannot pay";
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1000);
}

TEST_F(DialogDailyCreditsTest, ADialogGoneDuringThePrizesFlightShowsNoBonusesAndTicksNothing) {
    open({"CREDITS", 500});
    spinAndPay(1700, {200, 0, 0, 0});
    advance(0.3);
    // Read while the 500 are still on their way, so it is whatever the bar had reached by 0.3 s.
    // Once the dialog is removed, the bar must stay at that figure and not move on towards 1,700.
    const std::string shown = shownBalance();
    dialog->removeFromParent(true);
    advance(3.0);
    EXPECT_EQ(shownBalance(), shown) << "no landing ticks and no roll-up after the dialog went";
}

}  // namespace
