/*
 * Scene tests for the dialogs that follow a purchase: one for a completed purchase and one for a
 * purchase still being processed. For credits the model's balance is raised first, while the bar
 * still shows the old one; flying coins then tick the bar up until it is rolled up to the model's
 * value. Power-ups show a badge and no coins, but closing the dialog still brings the bar up to
 * date. The tests move the clock to chosen moments and compare the bar with the model.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogPurchaseComplete.h"
#include "dialogs/DialogPurchaseInitiated.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/CoinFlyOut.h"

namespace {

// Holds a balance bar on the stage that starts at 1000 credits; each test opens its own dialog
// over it.
struct DialogPurchaseResultTest : GameTest {
    DialogPurchaseResultTest() {
        game_testing::addHudPictures(*this);
        addPicture("dialog_bg_wide", 400, 230);
        addPicture("powerup_bg", 50, 50);
        addPicture("powerup_bg_border", 56, 56);
        UserInfo::getInstance().creditBalance = 1000;
        // An hour is far longer than these tests advance the clock, so the credit bonus does not
        // come due in the middle of one.
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(3600);
        bar->setPosition(60, 300);
        stage->addChild(bar);
        // The bar takes its number from the model only when told to, so the balance has to be set
        // before this call.
        bar->updateWithBalance();
        advance(0);
    }

    // The server's reply has raised the balance before the dialog opens.
    std::shared_ptr<DialogPurchaseComplete> buyCredits(std::int64_t amount, bool withBar = true) {
        // Only the model is raised: after buying 500 it holds 1500, while the bar still shows
        // 1000. Without a bar the dialog is given null.
        UserInfo::getInstance().creditBalance += static_cast<double>(amount);
        auto dialog = DialogPurchaseComplete::create("CREDITS", amount, withBar ? bar : nullptr);
        stage->addChild(dialog);
        return dialog;
    }
    int coinsInFlight(const ModalDialog& dialog) const {
        int coins = 0;
        for (const auto& child : dialog.baseLayer()->children()) {
            const auto image = std::dynamic_pointer_cast<engine::Image>(child);
            // The big turning coin uses the same texture, but its height scale is 2, so the limit
            // leaves only the small flying ones.
            coins += image && image->texture() == pictures.at("icon_coin") && image->scaleY() < 2.0f ? 1 : 0;
        }
        return coins;
    }
    // Taps the button's pivot, converted to stage coordinates.
    void sweet(const DialogPurchaseResult& dialog) {
        const auto& button = *dialog.sweetButton();
        const auto at = button.localToGlobal({button.pivotX(), button.pivotY()});
        tap(at.x, at.y);
    }

    std::shared_ptr<BalanceManager> bar = BalanceManager::create();
};

TEST_F(DialogPurchaseResultTest, TheCoinTurnsOnlyItsWidthInAThreeSecondCycle) {
    const auto dialog = buyCredits(500);
    // The test keeps its own reference so that the coin can still be read after the dialog has
    // been destroyed.
    const auto held = dialog->coin();  // the dialog lets go of it in destroy
    const auto& coin = *held;
    struct Mark {
        double at;
        float scaleX;
    };
    double now = 0;
    // The width rests at 2 for the first second, shrinks to 0 at 2.0 and is back at 2 by 3.0. The
    // mark at 4.5 is 1.5 seconds into the second cycle and so has the same width as the one at
    // 1.5.
    for (const Mark m : {Mark{0.0, 2.0f}, Mark{1.0, 2.0f}, Mark{1.5, 1.0f}, Mark{2.0, 0.0f}, Mark{2.5, 1.0f},
                         Mark{3.0, 2.0f}, Mark{4.5, 1.0f}}) {
        // The marks are absolute times, so only the step from the last one is advanced, such as
        // 0.5 between 1.0 and 1.5.
        advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(coin.scaleX(), m.scaleX, 0.02f) << m.at;
        EXPECT_EQ(coin.scaleY(), 2.0f) << m.at;
    }
    dialog->destroy();
    advance(1.0);
    EXPECT_NEAR(coin.scaleX(), 1.0f, 0.02f) << "destroy stops the turn";
}

TEST_F(DialogPurchaseResultTest, AtMostFiftyCoinsFlyEachTickingTheBarAndTheLastRollsItUp) {
    const auto dialog = buyCredits(2000);
    EXPECT_EQ(dialog->message()->text(), "You got 2,000 credits");
    // 2000 credits were bought, but the number of coins is capped at 50.
    EXPECT_EQ(coinsInFlight(*dialog), 50);
    // Just before the last landing over 40 coins have ticked the bar by one each, so it stands
    // between 1041 and 1050. The last landing then replaces the ticks with the full 3000.
    advance(CoinFlyOut::endSeconds(50, 0.01) - 0.05);
    EXPECT_GT(bar->creditBalance(), 1040) << "one credit per landed coin";
    EXPECT_LE(bar->creditBalance(), 1050);
    advance(0.1);
    EXPECT_EQ(bar->creditBalance(), 3000);
}

TEST_F(DialogPurchaseResultTest, SweetBeforeTheLandingsRollsUpOnceAndNothingTicksAfterwards) {
    const auto dialog = buyCredits(2000);
    advance(0.6);
    sweet(*dialog);
    // Pressing the button does not wait for the coins: the bar goes straight to the model's 3000.
    EXPECT_EQ(bar->creditBalance(), 3000);
    // A later change of the balance, e.g. a spin's cost shown as spent, is not undone by old coins.
    UserInfo::getInstance().creditBalance = 5000;
    // Long enough for the remaining coins to have landed. The bar must stay at 3000: a late tick
    // would make it 3001, and a second roll-up would show the 5000.
    advance(3.0);
    EXPECT_EQ(bar->creditBalance(), 3000);
    EXPECT_FALSE(dialog->stage());
}

TEST_F(DialogPurchaseResultTest, WithoutABarTheCoinSpinsButNothingFliesAndSweetOnlyCloses) {
    const auto dialog = buyCredits(700, false);
    EXPECT_EQ(coinsInFlight(*dialog), 0);
    advance(0.4);
    sweet(*dialog);
    advance(0.4);
    EXPECT_FALSE(dialog->stage());
    // The model has gone up to 1700, but the dialog was given no bar, so this one stays where it
    // was.
    EXPECT_EQ(bar->creditBalance(), 1000);
}

TEST_F(DialogPurchaseResultTest, PowerupsShowTheBadgeAndTheirFactorAndSweetStillRollsTheBarUp) {
    struct Case {
        const char* type;
        std::int64_t amount;
        const char* complete;
        const char* initiated;
    };
    // The factor in the text comes from the type and the number from the amount, with a comma at
    // the thousands. The wording stays plural even for an amount of 1.
    for (const Case c :
         {Case{"MULTIPLIER_X2", 5, "You got 5 2x multipliers", "5 2x multipliers will be added"},
          Case{"MULTIPLIER_X3", 20, "You got 20 3x multipliers", "20 3x multipliers will be added"},
          Case{"MULTIPLIER_X4", 1000, "You got 1,000 4x multipliers", "1,000 4x multipliers will be added"},
          Case{"MULTIPLIER_X5", 1, "You got 1 5x multipliers", "1 5x multipliers will be added"}}) {
        SCOPED_TRACE(c.type);
        const auto complete = DialogPurchaseComplete::create(c.type, c.amount, bar);
        EXPECT_EQ(complete->title()->text(), "Success");
        EXPECT_EQ(complete->message()->text(), c.complete);
        // A power-up has the badge in the coin's place and sends no coins, even though a bar was
        // passed in.
        EXPECT_FALSE(complete->coin());
        ASSERT_TRUE(complete->badge());
        EXPECT_EQ(complete->badge()->x(), DialogPurchaseResult::kBadgeX);
        EXPECT_EQ(coinsInFlight(*complete), 0);

        const auto initiated = DialogPurchaseInitiated::create(c.type, c.amount);
        EXPECT_EQ(initiated->title()->text(), "Processing...");
        // Only the start and the end of the text are compared, so the wording between them is free
        // to change.
        EXPECT_TRUE(initiated->message()->text().starts_with(c.initiated));
        EXPECT_TRUE(initiated->message()->text().ends_with("confirmed.\nThank you!"));
        // These dialogs were not put on the stage and have no button pressed, so the loop ends
        // them itself.
        complete->destroy();
        initiated->destroy();
    }
    UserInfo::getInstance().creditBalance = 1500;  // the bar lags behind the model
    const auto dialog = DialogPurchaseComplete::create("MULTIPLIER_X3", 5, bar);
    stage->addChild(dialog);
    advance(0.4);
    sweet(*dialog);
    // No coin flew to tick the bar from 1000, so the jump to 1500 comes from the button alone.
    EXPECT_EQ(bar->creditBalance(), 1500);
}

}  // namespace
