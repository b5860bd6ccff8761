// The bundle sale screen and its purchase result on the manual clock: the saving's text, the
// contents' order and places, the countdown across the expiry, the price from the store, the
// closing animation the state of the sale calls for, and the purchase's one report.
#include <gtest/gtest.h>

#include <vector>

#include "GameConstants.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "PurchaseBundle/BundleContentsRow.h"
#include "PurchaseBundle/PurchaseBundleScreen.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogPurchaseBundleComplete.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PaymentHelper.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"
#include "widgets/IncrementingTextField.h"

namespace {

using Items = std::vector<BundleInfoItem>;

constexpr engine::Point kChestSpot{400.0f, 285.0f};
constexpr float kPanelWidth = 400.0f;
constexpr float kPanelFrame = 10.0f;

// Opens the screen against a mock store and counts what it reports: the bundles bought, the
// closing reports to the delegate and the close callbacks. The counters run on through a test, so
// one that opens the screen twice sees sums.
struct PurchaseBundleScreenTest : GameTest {
    PurchaseBundleScreenTest() {
        game_testing::addHudPictures(*this);
        addPicture("dialog_bg_wide", kPanelWidth, 230);
        addPicture("button_close", 36, 36);
        addPicture("powerup_bg", 60, 60);
        addPicture("powerup_bg_border", 68, 68);
        useStore("MOCK_STORE");
        // The sale itself carries "$4.99", so the button's text shows which of the two prices was
        // used.
        PaymentHelper::getInstance().AddEntry("sale.1", "4,99 €");
        answers->purchaseBundleCompleted = [this](const BundleInfo& bundle) {
            bought.push_back(bundle.bundleId());
        };
        answers->modalDialogIsClosing = [this](const std::shared_ptr<ModalDialog>&) { ++closingReports; };
    }
    // A test may end with the screen still open. Its callback points into this fixture, so the
    // screen is disposed while the counters still exist.
    ~PurchaseBundleScreenTest() override {
        if (screen && !screen->isFinished()) {
            screen->removeFromParent(true);
        }
    }

    // The reset makes the new setting count even after a controller was made under the old one,
    // which lets a test change the store under an open screen.
    void useStore(const std::string& store) {
        settings->set("CURRENT_STORE", store);
        PaymentControllerFactory::resetForTests();
    }
    void putOnSale(std::int64_t seconds, Items contents = {{"CREDITS", 1000}}) {
        UserInfo::getInstance().bundleSale.emplace("sale.1", seconds, std::move(contents), 0.4, "$4.99");
    }
    // The delegate, the chest spot and the callback are set before the screen joins the stage. On
    // return the opening slide is over, so 0.3 s of the sale has gone.
    void open() {
        screen = PurchaseBundleScreen::create();
        screen->setDelegate(answers);
        screen->shrinkIntoOnClose(kChestSpot);
        screen->onCloseComplete = [this] { ++closeCompletes; };
        stage->addChild(screen);
        advance(ModalDialog::kSlideSeconds);
    }
    void press(const std::shared_ptr<engine::Button>& button) {
        const engine::Rectangle box = button->getBounds(stage.get());
        tap(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    }

    std::shared_ptr<StoreScreenDelegate> answers = std::make_shared<StoreScreenDelegate>();
    std::shared_ptr<PurchaseBundleScreen> screen;
    std::vector<std::string> bought;
    int closingReports = 0;
    int closeCompletes = 0;
};

TEST_F(PurchaseBundleScreenTest, TheSavingReadsAsAShortPercentage) {
    struct Case {
        double discount;
        const char* text;
    };
    // The percentage is rounded to two decimals and loses trailing zeros: 0.123456 becomes 12.3456
    // and reads 12.35, while 0.125 reads 12.5 and 0.5 reads 50. In binary 0.55 * 100 comes out
    // slightly above 55, which must not show.
    for (const Case c : {Case{0.25, "Save 25%!"}, Case{0.5, "Save 50%!"}, Case{0.55, "Save 55%!"},
                         Case{0.125, "Save 12.5%!"}, Case{0.123456, "Save 12.35%!"}, Case{0.0, "Save 0%!"}}) {
        EXPECT_EQ(PurchaseBundleScreen::discountText(c.discount), c.text) << c.discount;
    }
}

TEST_F(PurchaseBundleScreenTest, TheContentsStandSortedByTypeInARowCentredOnTheMiddle) {
    struct Case {
        Items contents;
        std::vector<std::string> order;
        std::vector<float> xs;
    };
    // Neighbours stand 80 apart, so n items start at -40 * (n - 1): -80 for three, 0 for one. The
    // lower case type tests the order too, since a plain byte comparison would put multiplier_x2
    // after MULTIPLIER_X3.
    for (const Case& c :
         {Case{{{"MULTIPLIER_X3", 5}}, {"MULTIPLIER_X3"}, {0}},
          Case{{{"MULTIPLIER_X3", 5}, {"CREDITS", 1000}}, {"CREDITS", "MULTIPLIER_X3"}, {-40, 40}},
          Case{{{"MULTIPLIER_X3", 5}, {"CREDITS", 80000}, {"multiplier_x2", 10}},
               {"CREDITS", "multiplier_x2", "MULTIPLIER_X3"},
               {-80, 0, 80}}}) {
        SCOPED_TRACE(c.order.size());
        const auto row = BundleContentsRow::create(c.contents);
        std::vector<std::string> order;
        std::vector<float> xs;
        for (std::size_t i = 0; i < row->items().size(); ++i) {
            order.push_back(row->items()[i].productType());
            xs.push_back(row->pictures()[i]->x());
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(xs, c.xs);
    }
}

TEST_F(PurchaseBundleScreenTest, OpeningMarksTheSalePresentedAndThePriceBringsTheButtonAndTheContents) {
    putOnSale(600, {{"MULTIPLIER_X2", 10}, {"CREDITS", 80000}});
    open();
    EXPECT_TRUE(UserInfo::getInstance().bundleSale->hasBeenPresentedModally);
    EXPECT_EQ(screen->discountLabel()->text(), "Save 40%!");
    ASSERT_TRUE(screen->purchaseButton());
    ASSERT_TRUE(screen->contents());
    EXPECT_EQ(screen->contents()->items().front().productType(), "CREDITS");

    // Unpriced, nothing can be bought, yet the screen closes.
    screen->removeFromParent(true);
    useStore("NO_STORE");
    open();
    EXPECT_FALSE(screen->purchaseButton());
    EXPECT_FALSE(screen->contents());
    press(screen->closeButton());
    advance(1.0);
    EXPECT_TRUE(screen->isFinished());
}

TEST_F(PurchaseBundleScreenTest, ThePriceReadsDarkOnAnUntintedYellowFaceAndTheSavingStaysOnThePanel) {
    putOnSale(600);
    open();
    const auto& button = screen->purchaseButton();
    ASSERT_TRUE(button);
    // A tint over the slate face reads olive; the yellow is the face's own.
    EXPECT_EQ(button->color(), 0xFFFFFFu);
    std::shared_ptr<engine::TextField> price;
    for (int i = 0; i < button->numChildren() && !price; ++i) {
        price = std::dynamic_pointer_cast<engine::TextField>(button->childAt(i));
    }
    ASSERT_TRUE(price);
    EXPECT_EQ(price->text(), "4,99 €");
    EXPECT_EQ(price->color(), GameConstants::COLOR_GREY_DARK);

    // The saving stands on the panel, clear of its frame and of the button.
    const engine::Rectangle saving = screen->discountLabel()->getBounds(screen->baseLayer().get());
    const engine::Rectangle face = button->getBounds(screen->baseLayer().get());
    // The layer's x origin is the middle of the panel, so the panel ends at 400 / 2 = 200 and the
    // inside of its frame at 190.
    EXPECT_LE(saving.x + saving.width, kPanelWidth / 2.0f - kPanelFrame);
    EXPECT_GE(saving.x, face.x + face.width);
}

// The text is refreshed on quarter seconds and drops the fraction. With 2 s on sale, 0.3 s after
// opening about 1.7 s are left and read 0:01; a second later 0.7 s read 0:00. Past the expiry the
// text stays there instead of going negative.
TEST_F(PurchaseBundleScreenTest, TheCountdownRunsFromAQuarterSecondToZeroAndStopsPastTheExpiry) {
    putOnSale(2);
    open();  // a slide's worth of time has gone: 0.3 s
    EXPECT_EQ(screen->countdown()->text(), "Offer valid for the next: 0:01");
    advance(1.0);
    EXPECT_EQ(screen->countdown()->text(), "Offer valid for the next: 0:00");
    advance(2.0);  // a second past the expiry
    EXPECT_EQ(screen->countdown()->text(), "Offer valid for the next: 0:00");
    advance(60.0);
    EXPECT_EQ(screen->countdown()->text(), "Offer valid for the next: 0:00");

    screen->removeFromParent(true);
    putOnSale(62 * 60 + 6);
    // Built by hand because open() would advance 0.3 s, beyond the first update at 0.25 s. The
    // sale of 3726 s then has 3725.75 s left, which reads 62:05: minutes are not folded into
    // hours.
    screen = PurchaseBundleScreen::create();
    stage->addChild(screen);
    advance(0.24);
    EXPECT_EQ(screen->countdown()->text(), "") << "nothing before the first update";
    advance(0.02);
    EXPECT_EQ(screen->countdown()->text(), "Offer valid for the next: 62:05");
}

TEST_F(PurchaseBundleScreenTest, ClosingShrinksIntoTheChestWhileTheSaleLastsAndSlidesDownOnceItIsOver) {
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "expired" : "on sale");
        // The sale of 1 s is over after the 0.3 s slide and the 2.5 s wait below; the one of 600 s
        // is still running when the close button is pressed.
        putOnSale(expired ? 1 : 600);
        open();
        advance(expired ? 2.5 : 0.0);
        press(screen->closeButton());
        // The tap took a frame; the slide down is the base's 0.3 s.
        advance((expired ? ModalDialog::kSlideSeconds : PurchaseBundleScreen::kShrinkSeconds) - 3.0 / 60.0);
        const auto& panel = screen->baseLayer();
        ASSERT_TRUE(panel);
        if (expired) {
            EXPECT_FLOAT_EQ(panel->scaleX(), 1.0f);
            EXPECT_GT(panel->y(), 200.0f);
            EXPECT_FALSE(UserInfo::getInstance().bundleSale) << "dropped as the screen closed";
        } else {
            EXPECT_LT(panel->scaleX(), 0.05f);
            EXPECT_NEAR(panel->x(), kChestSpot.x, 2.0f);
            EXPECT_NEAR(panel->y(), kChestSpot.y, 2.0f);
        }
        advance(0.5);
        EXPECT_TRUE(screen->isFinished());
        // One count from the first round plus one from this: the callback comes after either
        // animation.
        EXPECT_EQ(closeCompletes, expired ? 2 : 1);
    }
}

// The mock store answers within the tap, so the screen is finished with no further time advanced
// and without a closing animation. The second that follows gives a repeated report time to turn
// up.
TEST_F(PurchaseBundleScreenTest, ABoughtBundleIsReportedOnceAndClosesAtOnceTellingTheQueueButNotTheChest) {
    putOnSale(600);
    open();
    press(screen->purchaseButton());
    EXPECT_EQ(bought, std::vector<std::string>{"sale.1"});
    EXPECT_TRUE(screen->isFinished());
    EXPECT_EQ(closingReports, 1) << "a queue owner learns that the screen went";
    EXPECT_EQ(closeCompletes, 0) << "no chest follows a purchase";
    advance(1.0);
    EXPECT_EQ(bought.size(), 1u);
}

// The button was made while the store still had a price, so it stays when the store changes
// beneath it. The failed attempt must end the buying state and report nothing; the same button
// then buys.
TEST_F(PurchaseBundleScreenTest, AFailedPurchaseLeavesTheScreenReadyForAnotherTap) {
    putOnSale(600);
    open();
    useStore("NO_STORE");
    press(screen->purchaseButton());
    EXPECT_FALSE(screen->isBuying());
    EXPECT_FALSE(screen->isFinished());
    EXPECT_TRUE(bought.empty());
    useStore("MOCK_STORE");
    press(screen->purchaseButton());
    EXPECT_EQ(bought, std::vector<std::string>{"sale.1"});
}

TEST_F(PurchaseBundleScreenTest, TheResultEndsTheSaleAndFliesOnlyACreditsLineIntoTheBar) {
    for (const bool withCredits : {true, false}) {
        SCOPED_TRACE(withCredits ? "credits" : "powerups only");
        UserInfo::getInstance().creditBalance = 1000;
        auto bar = BalanceManager::create();
        stage->addChild(bar);
        advance(0);
        // Raised after the bar took up 1,000 and before the result opens, so the label lags by 30
        // and the coins have something to bring in.
        UserInfo::getInstance().creditBalance = withCredits ? 1030 : 1000;
        putOnSale(600);
        const BundleInfo bundle(
            "sale.1", 600,
            withCredits ? Items{{"MULTIPLIER_X3", 5}, {"CREDITS", 30}} : Items{{"MULTIPLIER_X3", 5}}, 0.4,
            "");
        auto dialog = DialogPurchaseBundleComplete::create(bundle, bar);
        EXPECT_FALSE(UserInfo::getInstance().bundleSale) << "the sale ends as the result opens";
        stage->addChild(dialog);
        EXPECT_FLOAT_EQ(dialog->contents()->pictures().front()->x(), withCredits ? -40.0f : 0.0f);
        advance(0.9);
        const std::string midway = bar->balanceLabel()->text();
        advance(3.0);
        EXPECT_EQ(bar->balanceLabel()->text(), withCredits ? "1,030" : "1,000");
        if (withCredits) {
            EXPECT_NE(midway, "1,000") << "the coins tick the bar as they land";
        }
        press(dialog->sweetButton());
        advance(1.0);
        EXPECT_TRUE(dialog->isFinished());
        bar->destroy();
        bar->removeFromParent(true);
    }
}

// Ending the sale must not take the contents from under a caller that hands over the sale itself.
TEST_F(PurchaseBundleScreenTest, AResultBuiltFromThePlayersOwnSaleStillShowsWhatItHeld) {
    putOnSale(600, {{"MULTIPLIER_X2", 3}, {"CREDITS", 1000}});
    const auto dialog = DialogPurchaseBundleComplete::create(*UserInfo::getInstance().bundleSale);
    EXPECT_FALSE(UserInfo::getInstance().bundleSale);
    // The reference passed in points into the optional that create() empties, so the contents must
    // have been taken out before that. Both pictures show that they were.
    EXPECT_EQ(dialog->contents()->pictures().size(), 2u);
}

}  // namespace
