/*
 * Plays the rate-us dialog on a test stage, with tapped buttons, canned server replies and stepped
 * time, and checks texts, links, balance and completion count. A test goes through open(), then
 * rate(), which sends the request, then answer() or a failed reply, since a reply needs a waiting
 * request. The dialog counts its endings in the fixture's completions through completionBlock, and
 * the balance is read from the bar it was given. Time is then stepped past the five-second wait,
 * so that late effects have their chance to appear.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogRateUs.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "social/QMReview.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/IncrementingTextField.h"

namespace {

constexpr const char* kOffer = "Leave us a rating\nand get 250 credits!";
constexpr const char* kThanks = "Thank you!\nYou got 250 credits!";
constexpr const char* kReviewLink = "https://apps.vantorra.example/details?id=com.vantorra.tower";

struct DialogRateUsTest : GameTest {
    // The player starts at 1000 credits, so the 250 of the offer makes the 1250 that answer()
    // sends by default.
    DialogRateUsTest() {
        game_testing::addHudPictures(*this);
        addPicture("dialog_bg_wide", 400, 230);
        addPicture("button_close", 36, 36);
        UserInfo::getInstance().creditBalance = 1000;
        bar->setPosition(200, 20);
        stage->addChild(bar);
        advance(0);
    }

    // Starts the completion count afresh and replaces the dialog, so one test can open several in
    // turn. The block is set before the dialog reaches the stage, so an ending at any later moment
    // is counted.
    void open(bool withBar = true) {
        completions = 0;
        dialog = withBar ? DialogRateUs::create(bar) : DialogRateUs::create();
        dialog->completionBlock = [this] { ++completions; };
        stage->addChild(dialog);
        advance(0.35);  // the opening slide
    }
    // Taps through the stage at the button's centre, turned into stage coordinates, so a hidden or
    // covered button is not pressed by a direct call.
    void tapButton(const engine::Button& button) {
        const auto at = button.localToGlobal({button.width() / 2.0f, button.height() / 2.0f});
        tap(at.x, at.y);
        advance(0);
    }
    void rate() {
        tapButton(*dialog->rateButton());
        // A failed ASSERT leaves this helper but not the test that called it, so the checks that
        // follow still run.
        ASSERT_FALSE(dialog->rateButton()->visible()) << "Rate It! hides while the server answers";
    }
    void answer(bool creditsGiven, std::int64_t balance = 1250) {
        // Fails when no such request is waiting, which also proves that rate() really sent one.
        ASSERT_TRUE(http.respondTo("SUBMIT_RATE_REWARD", signedReply({{"credits_given", creditsGiven},
                                                                      {"credit_balance", balance}})));
        advance(0);
    }
    std::string shownBalance() const { return bar->balanceLabel()->text(); }

    std::shared_ptr<BalanceManager> bar = BalanceManager::create();
    std::shared_ptr<DialogRateUs> dialog;
    int completions = 0;
};

TEST_F(DialogRateUsTest, ARatingWithCreditsOpensTheStorePageAndThanksWithTheServersBalanceFiveSecondsLater) {
    open();
    EXPECT_FLOAT_EQ(dialog->modalBackgroundOpacity(), 0.2f);
    EXPECT_EQ(dialog->coinPile()->numChildren(), 60);
    EXPECT_EQ(dialog->offerText()->text(), kOffer);
    EXPECT_FALSE(dialog->thanksCloseButton()->visible());
    rate();
    EXPECT_EQ(http.last().field("command"), "SUBMIT_RATE_REWARD");
    answer(true);
    EXPECT_TRUE(QMReview::getReviewAlreadyDone());
    ASSERT_EQ(links->opened().size(), 1u);
    EXPECT_EQ(links->opened().front(), kReviewLink);

    // 4.9 s and then 0.2 s more make 5.1 s, so the two groups of checks stand just before and just
    // after the five-second mark. The store link has opened already; the thanks alone wait.
    advance(4.9);
    EXPECT_EQ(dialog->offerText()->text(), kOffer);
    EXPECT_FALSE(dialog->thanksCloseButton()->visible());
    advance(0.2);
    EXPECT_EQ(dialog->offerText()->text(), kThanks);
    EXPECT_TRUE(dialog->thanksCloseButton()->visible());
    advance(0.6);  // the roll-up
    EXPECT_EQ(shownBalance(), "1,250");
    EXPECT_EQ(completions, 0) << "the player reads the thanks first";

    tapButton(*dialog->thanksCloseButton());
    // The second tap meets a dialog that is already closing and must not add a second completion.
    tapButton(*dialog->thanksCloseButton());
    advance(0.4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(dialog->stage());
}

// Every way out marks the prompt done and runs the completion once; none after the close opens a
// link, thanks anybody or runs the completion again.
TEST_F(DialogRateUsTest, EveryWayOutClosesOnceAndALateReplyChangesNothing) {
    // Each road is a list of steps from the open dialog to its end, with the number of store links
    // it may open. The one road with a link is the one where the credited reply arrives before the
    // close.
    const struct {
        const char* road;
        std::function<void(DialogRateUsTest&)> act;
        std::size_t links;
    } roads[] = {
        {"no credits",
         [](DialogRateUsTest& t) {
             t.rate();
             t.answer(false);
         },
         0},
        {"request failed",
         [](DialogRateUsTest& t) {
             t.rate();
             ASSERT_TRUE(t.http.failTo("SUBMIT_RATE_REWARD", {0, "connection lost"}));
             t.advance(0);
         },
         0},
        {"corner before rating", [](DialogRateUsTest& t) { t.tapButton(*t.dialog->cornerButton()); }, 0},
        {"corner during the five seconds",
         [](DialogRateUsTest& t) {
             t.rate();
             t.answer(true);
             // Two seconds in, the link is open but the thanks are still three seconds away, so
             // the corner has to cancel them.
             t.advance(2);
             t.tapButton(*t.dialog->cornerButton());
         },
         1},
        {"reply after the close",
         [](DialogRateUsTest& t) {
             t.rate();
             t.tapButton(*t.dialog->cornerButton());
             t.answer(true);
         },
         0},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        QMReview::adminSetViewCount(80);
        // Opened links pile up over all the roads, so each road is judged by the difference.
        const std::size_t linksBefore = links->opened().size();
        open();
        road.act(*this);
        // Six seconds outlast the five-second wait, so thanks left pending by the close would show
        // up by now.
        advance(6);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(QMReview::getReviewAlreadyDone());
        EXPECT_FALSE(dialog->stage()) << "closed";
        EXPECT_EQ(links->opened().size() - linksBefore, road.links);
        // The button may be null once the dialog has closed, so the pointer is tested before its
        // visibility.
        EXPECT_FALSE(dialog->thanksCloseButton() && dialog->thanksCloseButton()->visible()) << "no thanks";
    }
}

TEST_F(DialogRateUsTest, WithoutABarARatingChangesNothingAndTheCornerIsTheWayOut) {
    open(false);
    rate();
    answer(true);
    // Waits past the five seconds to show that the credited reply starts no thanks and no close
    // when there is no bar.
    advance(6);
    EXPECT_EQ(dialog->offerText()->text(), kOffer);
    EXPECT_FALSE(dialog->thanksCloseButton()->visible());
    EXPECT_EQ(completions, 0);
    tapButton(*dialog->cornerButton());
    advance(0.4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(dialog->stage());
}

}  // namespace
