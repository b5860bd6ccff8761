/*
 * Drives a balance bar through its countdown, its label, flying coins and the collecting of
 * bonuses. A test sets the balance and the bonus timer in the shared UserInfo, shows the bar, then
 * sends taps, spin events or server replies and lets time pass on a manual clock. The bar's label
 * is a figure of its own that trails UserInfo until coins tick it up or a roll-up brings it level.
 * What the bar asks of its owner lands in a recording delegate, in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogError.h"
#include "dialogs/TimedDialog.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/IncrementingTextField.h"

namespace {

// What the owner heard, in order.
struct RecordingOwner : BalanceManagerDelegate {
    std::vector<std::string> calls;
    std::vector<std::int64_t> amounts;
    std::vector<std::shared_ptr<DialogError>> errors;

    // Until this is called the recorder answers nothing, like a plain delegate. The callbacks
    // capture this, so the recorder must stay where it is; those of a copy would write into the
    // first one.
    void answerAll() {
        purchaseCredits = [this] { calls.push_back("purchaseCredits"); };
        collectButtonClicked = [this] { calls.push_back("collectButtonClicked"); };
        collectActionCompleted = [this](std::int64_t amount) {
            calls.push_back("collectActionCompleted");
            amounts.push_back(amount);
        };
        collectLimitedActionCompleted = [this](std::int64_t amount) {
            calls.push_back("collectLimitedActionCompleted");
            amounts.push_back(amount);
        };
        collectActionError = [this](const std::shared_ptr<DialogError>& dialog) {
            calls.push_back("collectActionError");
            errors.push_back(dialog);
        };
    }
};

struct BalanceManagerTest : GameTest {
    BalanceManagerTest() {
        game_testing::addHudPictures(*this);
        UserInfo::getInstance().creditBalance = 1000;
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(600);
        owner->answerAll();
    }

    // The delegate is in place before the bar reaches the stage. advance(0) runs a step with no
    // time passing, so the title still shows the full timer.
    std::shared_ptr<BalanceManager> showBar() {
        auto made = BalanceManager::create();
        made->setDelegate(owner);
        made->setPosition(200, 100);
        stage->addChild(made);
        advance(0);
        return made;
    }

    // Taps the pivot and not the middle of the bounds: a pulse scales the button about that point,
    // so it stays put on the stage.
    void tapButton(const std::shared_ptr<engine::Button>& button) {
        const engine::Point centre = button->localToGlobal({button->pivotX(), button->pivotY()});
        tap(centre.x, centre.y);
    }

    // The balance is the total after the collect and the amount its share of it, as in 1500 and
    // 500. An amount of 0 turns credits_given false, which makes the reply a refusal that still
    // carries a timer.
    static std::string collectReply(std::int64_t balance, std::int64_t amount, std::int64_t secondsLeft) {
        return signedReply({{"credits_given", amount > 0},
                            {"credit_balance", balance},
                            {"credit_amount", amount},
                            {"bonus_seconds_remaining", secondsLeft},
                            {"alltime_winnings", 0}});
    }

    static std::string refusal(int code) {
        return nlohmann::json{{"error", 1}, {"code", code}, {"message", "no"}}.dump();
    }

    std::string label() const { return bar->balanceLabel()->text(); }

    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<BalanceManager> bar;
};

TEST_F(BalanceManagerTest, TheTitleCountsDownToTheBonusAndThenOffersIt) {
    struct Case {
        std::int64_t secondsLeft;
        std::string title;
        bool collectShown;
    };
    // Minutes are not folded into hours, so 3600 s read 60:00. A timer already past its end, as
    // -30, counts as due just like 0.
    const std::vector<Case> cases = {
        {3600, "More 60:00", false}, {75, "More 1:15", false}, {1, "More 0:01", false},
        {0, "Ready", true},          {-30, "Ready", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(c.secondsLeft);
        bar = showBar();
        EXPECT_EQ(bar->titleLabel()->text(), c.title);
        EXPECT_EQ(bar->creditCollectButton()->visible(), c.collectShown);
        EXPECT_EQ(bar->creditAddButton()->visible(), !c.collectShown);
        EXPECT_EQ(bar->collectButtonGlowing(), c.collectShown);
        bar->destroy();
    }
}

TEST_F(BalanceManagerTest, TheCountdownTicksEveryQuarterSecondAndRestsOnceDue) {
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(2);
    bar = showBar();
    EXPECT_EQ(bar->titleLabel()->text(), "More 0:02");
    advance(1.0);
    EXPECT_EQ(bar->titleLabel()->text(), "More 0:01");
    advance(1.0);
    EXPECT_EQ(bar->titleLabel()->text(), "Ready");
    EXPECT_EQ(bar->titleLabel()->horizontalAlign(), engine::HorizontalAlign::Center);

    // Resting: a timer that moves on without a collect is not looked at.
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(100);
    advance(1.0);
    EXPECT_EQ(bar->titleLabel()->text(), "Ready");
}

// The pulse peaks 0.1 s and 0.5 s into a cycle and is back at rest 0.1 s after either. With a
// cycle of 1.4 s the third peak falls at 1.5 s.
TEST_F(BalanceManagerTest, TheCollectButtonPulsesTwiceEveryOnePointFourSeconds) {
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
    bar = showBar();
    const auto& button = bar->creditCollectButton();
    // Relative to the button's resting scale: the pulse grows it by a tenth and back.
    const float rest = button->scaleX();
    const float big = rest * 1.1f;
    const std::vector<std::pair<double, float>> samples = {{0.1, big},  {0.2, rest}, {0.5, big}, {0.6, rest},
                                                           {1.3, rest}, {1.5, big},  {1.6, rest}};
    double now = 0.0;
    for (const auto& [at, scale] : samples) {
        advance(at - now);
        now = at;
        EXPECT_NEAR(button->scaleX(), scale, 0.01f) << "at " << at << " s";
    }
}

TEST_F(BalanceManagerTest, ATapAsksTheOwnerByTheTimerAtThatMomentNotByTheButton) {
    bar = showBar();
    tapButton(bar->creditAddButton());
    // The bonus falls due between two ticks: the plus button still shows, yet the tap collects.
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
    ASSERT_TRUE(bar->creditAddButton()->visible());
    tapButton(bar->creditAddButton());
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"purchaseCredits", "collectButtonClicked"}));
}

TEST_F(BalanceManagerTest, AnOwnerIsAskedOnlyForWhatItAnswersAndAGoneOwnerForNothing) {
    // None of its callbacks is set, so the bar has to look before it calls. The collect error,
    // having no taker, ends in the log.
    auto silent = std::make_shared<BalanceManagerDelegate>();
    bar = showBar();
    bar->setDelegate(silent);
    tapButton(bar->creditAddButton());
    bar->collectCredits();
    http.failNext({0, "offline"});
    advance(0.1);
    EXPECT_TRUE(log.contains("nobody shows the collect error"));

    bar->setDelegate(owner);
    owner.reset();  // the owner went away with its screen
    tapButton(bar->creditAddButton());
    // Nothing is left to record a call, so the check is that the tap and the step after it run
    // with the owner freed.
    advance(0.1);
}

TEST_F(BalanceManagerTest, TheLabelShowsLargeBalancesWithSeparatorsAndNeverCountsDown) {
    // Beyond the 2,147,483,647 of a signed 32 bit integer, so a narrower type on the way to the
    // label would show.
    UserInfo::getInstance().creditBalance = 2999999990.0;
    bar = showBar();
    EXPECT_EQ(label(), "2,999,999,990");

    UserInfo::getInstance().creditBalance = 3000000000.0;
    bar->balanceRollUp();
    std::int64_t previous = bar->balanceLabel()->currentValue;
    // Forty frames make about 0.67 s, long enough for the count to finish, and the value is
    // compared after every frame so that a brief step back is caught too.
    for (int frame = 0; frame < 40; ++frame) {
        advance(1.0 / 60.0);
        EXPECT_GE(bar->balanceLabel()->currentValue, previous);
        previous = bar->balanceLabel()->currentValue;
    }
    EXPECT_EQ(label(), "3,000,000,000");

    // The server lowered the balance: no count backwards, the new figure at once.
    UserInfo::getInstance().creditBalance = 2500000000.0;
    bar->balanceRollUp();
    EXPECT_EQ(label(), "2,500,000,000");
    EXPECT_EQ(bar->creditBalance(), 2500000000);
}

TEST_F(BalanceManagerTest, TicksAddOneUpToTheTargetAndAShownValueEndsARunningCount) {
    bar = showBar();
    UserInfo::getInstance().creditBalance = 1002;
    // Three ticks for a balance two above the label: the third finds the target reached and
    // changes nothing.
    bar->balanceUpTick();
    EXPECT_EQ(label(), "1,001");
    bar->balanceUpTick();
    bar->balanceUpTick();
    EXPECT_EQ(label(), "1,002");

    UserInfo::getInstance().creditBalance = 5000;
    bar->balanceRollUp();
    advance(0.1);
    bar->balanceUpTick();  // the count is over; the label keeps the target
    advance(0.5);
    EXPECT_EQ(label(), "5,000");
}

TEST_F(BalanceManagerTest, ASpinsCostShowsAsSpentWithAFallingTagUntilTheSpinStops) {
    bar = showBar();
    const int childrenBefore = bar->numChildren();
    bar->modifyBalanceByAmount(-250);
    EXPECT_EQ(label(), "750");
    // UserInfo still holds 1000 at this point; the 250 is taken off in the answer alone while the
    // deduction is simulated. The stop event ends that, and the same call then returns the full
    // 1500.
    EXPECT_EQ(bar->getUserInfoCreditBalanceAdjForDeduction(), 750);
    ASSERT_EQ(bar->numChildren(), childrenBefore + 1);
    const auto tag = std::dynamic_pointer_cast<engine::Sprite>(bar->childAt(childrenBefore));
    ASSERT_NE(tag, nullptr);
    EXPECT_FLOAT_EQ(tag->y(), 11.0f);
    advance(0.4);
    EXPECT_FLOAT_EQ(tag->y(), 33.0f);
    advance(0.95);
    EXPECT_EQ(bar->numChildren(), childrenBefore) << "the tag goes 1.3 s after it appeared";

    UserInfo::getInstance().creditBalance = 1500;
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MACHINE_SPIN_STOP);
    EXPECT_FALSE(bar->deductionSimulated());
    EXPECT_EQ(label(), "750") << "the stop leaves the label to the coins";
    EXPECT_EQ(bar->getUserInfoCreditBalanceAdjForDeduction(), 1500);
}

TEST_F(BalanceManagerTest, CoinsLandOnTheIconInStageCoordinatesAtItsScale) {
    bar = showBar();  // at (200, 100); the icon sits 5 points inside the strip's left end
    const engine::Point landing = bar->getCoinLocation();
    // The strip is 91 wide and centred on the bar's x, so the icon stands at 200 + 5 - 45.5 =
    // 159.5.
    EXPECT_FLOAT_EQ(landing.x, 200.0f + 5.0f - 91.0f / 2.0f);
    EXPECT_FLOAT_EQ(landing.y, 110.0f);
    EXPECT_FLOAT_EQ(bar->getCoinScale(), 0.8f);
    EXPECT_FLOAT_EQ(bar->coinIcon()->scaleX(), bar->getCoinScale());
}

// A win of 1000 sends 40 coins and a landed coin adds 1, so ticking alone can bring the label no
// further than 1,040. The roll-up at 2.95 s brings the rest.
TEST_F(BalanceManagerTest, FortyCoinsOfAGroupLandOneByOneAndTheRollUpComesAtTwoPointNineFive) {
    bar = showBar();
    UserInfo::getInstance().creditBalance = 2000;
    bar->flyCoinsIn({{.amt = 1000, .position = {100, 200}}});
    EXPECT_EQ(bar->coinFlyIn().coinCount(), 40u);
    EXPECT_EQ(effects, std::vector<std::string>{"coin2"});

    advance(1.0);
    EXPECT_EQ(label(), "1,000") << "the first coin has not landed yet";
    advance(0.05);  // 1.05 s: the first landing was at 1.02 s
    EXPECT_EQ(label(), "1,001");
    advance(1.85);  // 2.9 s
    const std::int64_t ticked = bar->balanceLabel()->currentValue;
    EXPECT_LE(ticked, 1040);
    EXPECT_GT(ticked, 1030);
    EXPECT_EQ(bar->creditBalance(), ticked) << "no roll-up before 2.95 s";
    advance(0.06);  // 2.96 s
    // creditBalance() gives the target as soon as the roll-up has started, while the label is
    // given a further 0.6 s to count there.
    EXPECT_EQ(bar->creditBalance(), 2000);
    advance(0.6);
    EXPECT_EQ(label(), "2,000");
    EXPECT_EQ(bar->coinFlyIn().coinCount(), 0u);
}

TEST_F(BalanceManagerTest, ASpinStartHurriesTheWaitingCoinsInAndRollsUpToTheBalanceLessTheCost) {
    bar = showBar();
    UserInfo::getInstance().creditBalance = 1030;
    bar->flyCoinsIn({{.amt = 30, .position = {100, 200}}});
    advance(0.3);

    // The cost is taken before the start event, whose roll-up aims at 1030 - 100 = 930. Coins
    // hurried in after that must not tick, or the label would end above 930.
    bar->modifyBalanceByAmount(-100);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MACHINE_SPIN_START);
    EXPECT_EQ(bar->coinFlyIn().waitingCount(), 0u);
    advance(0.31);
    EXPECT_EQ(bar->coinFlyIn().coinCount(), 0u);
    advance(0.5);
    EXPECT_EQ(label(), "930");
    advance(3.0);
    EXPECT_EQ(label(), "930") << "the hurried coins never tick on top";
}

TEST_F(BalanceManagerTest, ACollectStoresTheBalanceTellsTheOwnerAndRestartsTheCountdown) {
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
    bar = showBar();
    bar->collectCredits();
    EXPECT_EQ(http.last().field("command"), "COLLECT_CREDIT_BONUS");
    http.respondNext(collectReply(1500, 500, 3600));
    advance(0);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1500);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"collectActionCompleted"});
    EXPECT_EQ(owner->amounts, std::vector<std::int64_t>{500});
    EXPECT_EQ(label(), "1,000") << "the collect dialog's coins bring the credits in";
    EXPECT_EQ(bar->titleLabel()->text(), "More 60:00");
    EXPECT_FALSE(bar->collectButtonGlowing());

    // Due a second time in the same bar's life, it pulses again.
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(1);
    // The timer runs out at 1 s; the extra quarter leaves room for the tick that notices it.
    advance(1.25);
    EXPECT_TRUE(bar->collectButtonGlowing());
}

// An amount of 0 still reaches the owner as a completed collect, not as an error, and the 42 s
// from the reply replace the timer that had shown the bonus as due.
TEST_F(BalanceManagerTest, ARefusedCollectHandsOverZeroAndTheCountdownFollowsTheServersTimer) {
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(0);
    bar = showBar();
    bar->collectCredits();
    http.respondNext(collectReply(1000, 0, 42));
    advance(0);
    EXPECT_EQ(owner->amounts, std::vector<std::int64_t>{0});
    EXPECT_EQ(bar->titleLabel()->text(), "More 0:42");
    advance(1.0);
    EXPECT_EQ(bar->titleLabel()->text(), "More 0:41");
}

TEST_F(BalanceManagerTest, TheLimitedBonusReportsToItsOwnOperation) {
    bar = showBar();
    bar->collectBonus();
    EXPECT_EQ(http.last().field("command"), "COLLECT_CREDIT_BONUS_LIMITED");
    http.respondNext(collectReply(3000, 2000, 0));
    advance(0);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"collectLimitedActionCompleted"});
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 3000);
}

TEST_F(BalanceManagerTest, OnlyALostConnectionRepeatsTheCollectFromItsErrorDialog) {
    bar = showBar();
    bar->collectCredits();
    http.respondNext(refusal(1000));
    advance(0);
    ASSERT_EQ(owner->errors.size(), 1u);
    EXPECT_EQ(owner->errors[0]->errorCode(), 1000);
    const auto requests = http.requests().size();
    // A refusal may or may not carry a block; if it does, running it must send no request.
    if (owner->errors[0]->completionBlock) {
        owner->errors[0]->completionBlock();
    }
    EXPECT_EQ(http.requests().size(), requests);

    bar->collectCredits();
    http.failNext({0, "offline"});
    advance(0);
    ASSERT_EQ(owner->errors.size(), 2u);
    EXPECT_EQ(owner->errors[1]->errorCode(), 101);
    owner->errors[1]->completionBlock();
    // One request is the second collect, the other its repeat by the dialog's block.
    EXPECT_EQ(http.requests().size(), requests + 2);
    EXPECT_EQ(http.last().field("command"), "COLLECT_CREDIT_BONUS");
}

TEST_F(BalanceManagerTest, ACollectThatSucceedsOnItsRetryBringsTheCreditsInAndShowsThem) {
    bar = showBar();
    bar->collectCredits();
    http.failNext({0, "offline"});
    advance(0);
    owner->errors.at(0)->completionBlock();
    http.respondNext(collectReply(1500, 500, 3600));
    advance(0);
    EXPECT_EQ(owner->amounts, std::vector<std::int64_t>{500});
    advance(0.6);
    // After a direct collect the label waits at the old figure for the coins of a dialog. After a
    // retry the bar rolls up by itself, from 1,000 to 1,500 within 0.6 s.
    EXPECT_EQ(label(), "1,500");
    std::shared_ptr<TimedDialog> toast;
    for (const auto& child : stage->children()) {
        if (auto found = std::dynamic_pointer_cast<TimedDialog>(child)) {
            toast = found;
        }
    }
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageField()->text(), "500 Credits!");
}

// Leaves a deduction, flying coins, a request and a countdown pending, then destroys the bar.
// Afterwards the events, the reply and 5 s of time arrive, and the test still holds the bar to see
// that none of them changed it.
TEST_F(BalanceManagerTest, ADestroyedBarHearsNoEventRunsNoDelayedCallAndCallsNoOwner) {
    UserInfo::getInstance().setSecondsUntilNextCreditBonus(5);
    bar = showBar();
    bar->modifyBalanceByAmount(-100);
    UserInfo::getInstance().creditBalance = 1100;
    bar->flyCoinsIn({{.amt = 10, .position = {100, 200}}});
    bar->collectCredits();
    const std::string title = bar->titleLabel()->text();

    bar->destroy();
    EXPECT_EQ(bar->parent(), nullptr);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MACHINE_SPIN_STOP);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MACHINE_SPIN_START);
    // The stop event would have cleared this flag had the bar still been listening.
    EXPECT_TRUE(bar->deductionSimulated());
    http.respondNext(collectReply(1500, 500, 3600));
    advance(5.0);
    EXPECT_TRUE(owner->calls.empty());
    // 1000 less the 100 spent. One landed coin would give 901, and a roll-up 1100 - 100 = 1000.
    EXPECT_EQ(bar->creditBalance(), 900) << "no coin ticked and no roll-up ran";
    EXPECT_EQ(bar->titleLabel()->text(), title);
}

}  // namespace
