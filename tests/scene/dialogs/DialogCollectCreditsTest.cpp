/*
 * Follows a credit collect from the opening slide to the paid balance. The dialog's request goes
 * out when the slide ends, the reply reaches the balance bar's delegate, and the delegate hands
 * the amount to the open dialog, which shows the reward. Tests therefore advance past the slide
 * before they answer with respondNext and drain. A second fixture puts a CollectDialogHolder
 * between delegate and dialog to check replacement and replies that find no dialog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/BalanceManagerDelegate.h"
#include "UserInfo.h"
#include "dialogs/CollectDialogHolder.h"
#include "dialogs/DialogCollectCredits.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/IncrementingTextField.h"

namespace {

struct DialogCollectCreditsTest : GameTest {
    DialogCollectCreditsTest() {
        game_testing::addHudPictures(*this);
        addPicture("dialog_bg_square", 260, 260);
        UserInfo::getInstance().creditBalance = 1000;
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
        // The owner's answer to a collect: show the reward in its open dialog.
        owner->collectActionCompleted = [this](std::int64_t amount) { dialog->showReward(amount); };
        owner->collectLimitedActionCompleted = [this](std::int64_t amount) { dialog->showReward(amount); };
        bar->setDelegate(owner);
        bar->setPosition(200, 20);
        stage->addChild(bar);
        advance(0);
    }

    void open(bool limited = false) {
        dialog = DialogCollectCredits::create(bar, engine::Point{0, 0}, limited);
        stage->addChild(dialog);
        dialog->startLoading();
    }

    // The balance is the new total, not the increase: 1500 with an amount of 500 is a player who
    // had 1000. An amount of 0 makes credits_given false.
    static std::string collectReply(std::int64_t balance, std::int64_t amount, std::int64_t secondsLeft) {
        return signedReply({{"credits_given", amount > 0},
                            {"credit_balance", balance},
                            {"credit_amount", amount},
                            {"bonus_seconds_remaining", secondsLeft},
                            {"alltime_winnings", 0}});
    }

    std::string title() const { return dialog->title()->text(); }
    std::string shownBalance() const { return bar->balanceLabel()->text(); }
    int collectRequests() const {
        int sent = 0;
        for (const auto& request : http.requests()) {
            // The prefix match counts the plain command and the one ending in _LIMITED alike; a
            // request without a command adds 0.
            sent += request.field("command").value_or("").starts_with("COLLECT_CREDIT_BONUS") ? 1 : 0;
        }
        return sent;
    }

    std::shared_ptr<BalanceManagerDelegate> owner = std::make_shared<BalanceManagerDelegate>();
    std::shared_ptr<BalanceManager> bar = BalanceManager::create();
    std::shared_ptr<DialogCollectCredits> dialog;
};

TEST_F(DialogCollectCreditsTest, TheDotsGrowEveryQuarterSecondAndTheCollectLeavesAtTheEndOfTheSlide) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited" : "timed");
        // Requests from the timed round are still on record in the limited round, so each round is
        // measured against this count.
        const int before = collectRequests();
        open(limited);
        EXPECT_EQ(title(), "Loading.");
        advance(0.239);
        EXPECT_EQ(title(), "Loading.");
        advance(0.002);
        EXPECT_EQ(title(), "Loading..");
        EXPECT_EQ(collectRequests(), before);
        advance(0.06);  // the 0.3 s slide is over
        ASSERT_EQ(collectRequests(), before + 1);
        EXPECT_EQ(http.last().field("command"),
                  limited ? "COLLECT_CREDIT_BONUS_LIMITED" : "COLLECT_CREDIT_BONUS");
        // At 0.781 s three ticks of about 0.24 s have passed: two dots, three dots, then the bare
        // word.
        advance(0.48);
        EXPECT_EQ(title(), "Loading");  // "Loading..." went back to the word
        dialog->removeFromParent(true);
    }
}

TEST_F(DialogCollectCreditsTest, TheRewardReadsByModeAmountAndTimeToTheNextBonus) {
    struct Case {
        bool limited;
        std::int64_t amount;
        std::int64_t secondsLeft;
        const char* title;
        const char* description;
    };
    // 62 * 60 + 5 is 3725 seconds and reads 62:05, so minutes are not turned into hours, while 42
    // seconds reads 0:42. An amount of 0 gives the redeemed title in both modes; the limited mode
    // shows a fixed line instead of a countdown.
    for (const Case c : {Case{false, 1500, 62 * 60 + 5, "1,500 Credits!", "Come back in 62:05\n for more."},
                         Case{false, 500, 0, "500 Credits!", "Ready! Close this dialog\nand collect!"},
                         Case{false, 0, 42, "Already Redeemed", "Come back in 0:42\n for more."},
                         Case{true, 2000, 0, "2,000 Credits!", "Keep checking back for special bonuses!"},
                         Case{true, 0, 0, "Already Redeemed", "Keep checking back for special bonuses!"}}) {
        SCOPED_TRACE(c.title);
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);  // a reply without a timer keeps this
        open(c.limited);
        advance(0.3);
        http.respondNext(collectReply(1000 + c.amount, c.amount, c.secondsLeft));
        drain();
        ASSERT_TRUE(dialog->title());
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(dialog->description()->text(), c.description);
        // Long enough for two more dot ticks, which would overwrite the title if the loading timer
        // were still alive.
        advance(0.5);
        EXPECT_EQ(title(), c.title) << "the dots have stopped";
        dialog->removeFromParent(true);
    }
}

TEST_F(DialogCollectCreditsTest, TheCountdownTicksUntilTheBonusIsDueAgain) {
    open();
    advance(0.3);
    http.respondNext(collectReply(1500, 500, 2));
    drain();
    EXPECT_EQ(dialog->description()->text(), "Come back in 0:02\n for more.");
    advance(2.3);
    EXPECT_EQ(dialog->description()->text(), "Ready! Close this dialog\nand collect!");
}

TEST_F(DialogCollectCreditsTest, ADialogClosedOrReleasedDuringItsSlideSendsNothing) {
    open();
    advance(0.1);
    dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    advance(1.0);
    EXPECT_EQ(collectRequests(), 0);

    open();
    advance(0.1);
    dialog->removeFromParent(true);  // the owner lets go of it
    // The fixture's own reference goes too; a send still due at 0.3 s must not fire after that.
    dialog.reset();
    advance(1.0);
    EXPECT_EQ(collectRequests(), 0);
}

TEST_F(DialogCollectCreditsTest, ClosingWhileCoinsFlyCountsTheBarUpAtOnceAndNothingTicksAfter) {
    open();
    advance(0.3);
    http.respondNext(collectReply(1500, 500, 3600));
    drain();
    advance(0.6);  // some coins have landed
    // Closing in mid-flight has to settle the rest of the 500 at once. The reading 2 s later would
    // differ from 1,500 if coins still in the air went on adding to the bar.
    dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    advance(0.5);  // the bar's own roll-up
    EXPECT_EQ(shownBalance(), "1,500");
    advance(2.0);
    EXPECT_EQ(shownBalance(), "1,500");
    EXPECT_TRUE(dialog->isFinished());

    effects.clear();
    dialog->showReward(99);  // a late reply after the close
    EXPECT_TRUE(effects.empty()) << "no coins, no sounds";
}

TEST_F(DialogCollectCreditsTest, CloseWhileLoadingLetsTheSentCollectCompleteUnseen) {
    open();
    advance(0.3);
    dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED);
    advance(0.5);
    // The request left before the close, so its reply is still handled: the balance takes the 500
    // although the dialog is finished.
    http.respondNext(collectReply(1500, 500, 3600));
    drain();
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1500);
    EXPECT_TRUE(dialog->isFinished());
}

}  // namespace

namespace {

struct CollectDialogHolderTest : DialogCollectCreditsTest {
    CollectDialogHolderTest() {
        // The base constructor has already set a callback that uses the dialog member, which stays
        // null in these tests. This one replaces it and passes the amount to the holder; the
        // limited callback is left as it was.
        owner->collectActionCompleted = [this](std::int64_t amount) { holder.completed(amount); };
    }
    CollectDialogHolder holder;
};

TEST_F(CollectDialogHolderTest, ANewDialogReplacesTheOpenOneWhoseDotsStop) {
    holder.open(*stage, bar, std::nullopt);
    const auto first = holder.dialog();
    advance(0.1);
    holder.open(*stage, bar, std::nullopt);
    EXPECT_NE(holder.dialog(), first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->title(), nullptr) << "released";
    // Now 0.4 s have passed since the first open and 0.3 s since the second, so both slides would
    // have ended and two dialogs would have sent two requests.
    advance(0.3);
    EXPECT_EQ(collectRequests(), 1) << "only the open one collects";
    EXPECT_EQ(holder.dialog()->contentLayer()->x(), DialogCollectCredits::kDefaultX);
}

TEST_F(CollectDialogHolderTest, ACollectThatSucceedsWithNoDialogOpenStillBringsTheCreditsIn) {
    holder.open(*stage, bar, engine::Point{0, 0});
    advance(0.3);
    holder.failed();  // the owner removed it for the error; the retry then succeeds
    EXPECT_EQ(holder.dialog(), nullptr);
    http.respondNext(collectReply(1700, 700, 3600));
    drain();
    advance(1.0);
    EXPECT_EQ(shownBalance(), "1,700");
}

}  // namespace
