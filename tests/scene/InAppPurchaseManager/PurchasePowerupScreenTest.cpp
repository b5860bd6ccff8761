/*
 * Plays the store screen from opening to purchase with a scripted server, a fake payment
 * controller and simulated taps. A test opens the screen, lets the server's package list arrive,
 * has the fake answer the price query, and can then tap a package and choose the store's answer.
 * The order matters, since the packages are not shown until the prices are answered. Callbacks of
 * the owner and the screen append to one trail string, so a comparison of that string checks which
 * were called, in what order and in what state the screen was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameConstants.h"
#include "InAppPurchaseManager/PurchasePowerupOption.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "InAppPurchaseManager/StoreLayout.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "UserInfo.h"
#include "dialogs/DialogConfirmation.h"
#include "engine/controls/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/text/TextField.h"
#include "payments/PaymentHelper.h"
#include "support/FakePaymentController.h"
#include "support/GameTest.h"
#include "widgets/ActivityIndicator.h"

namespace {

using Answer = FakePaymentController::Answer;

// Registers the pictures by name and size before a screen is built. The sizes count as well,
// because taps are aimed through the buttons' geometry.
void addStorePictures(game_testing::GameTestWorld& world) {
    world.addPicture("dialog_bg_huge", 460, 320);
    world.addPicture("dialog_bg_wide", 400, 230);
    world.addPicture("dialog_bg_square", 260, 260);
    world.addPicture("button_blank_wide", 160, 36);
    world.addPicture("button_blank_wide_yellow", 160, 36);
    world.addPicture("button_close", 36, 36);
    world.addPicture("icon_coin", 24, 24);
    world.addPicture("powerup_bg", 50, 50);
    world.addPicture("powerup_bg_border", 56, 56);
    // The sheen is a movie clip with frames numbered from 1 to 27; the loop must include 27 for
    // the clip to have its full 0.9 s at 30 frames a second.
    for (int frame = 1; frame <= 27; ++frame) {
        world.addPicture("ButtonSheenWide" + std::to_string(frame), 80, 20);
    }
}

struct PurchasePowerupScreenTest : GameTest {
    PurchasePowerupScreenTest() {
        addStorePictures(*this);
        // Writes down the screen's condition at the moment of the call, such as "completed c.150
        // on stage processing;". That is how a test can tell that the owner hears of a purchase
        // before the screen leaves and before its indicator goes. It reads the screen member, so a
        // test that drops the screen inside the callback has to replace it.
        owner->purchaseCompleted = [this](const ProductInformation& product, bool initiated) {
            trail += std::string(initiated ? "initiated " : "completed ") + product.productId +
                     (screen->stage() ? " on stage" : " gone") +
                     (screen->processingIndicator() ? " processing;" : ";");
        };
    }

    void open(const std::string& type = "CREDITS") {
        // A second open() replaces the previous screen in this member; a test that opens several
        // takes the old one off the stage first or lets it close itself.
        screen = PurchasePowerupScreen::create(type);
        screen->setDelegate(owner);
        screen->onCloseComplete = [this] { trail += "onCloseComplete;"; };
        stage->addChild(screen);
        advance(0.35);  // the panel has slid in
    }

    // The server's list; the store then prices it.
    void arrive(const nlohmann::json& products) {
        http.respondNext(signedReply({{"products", products}}));
        // The reply is queued first and delivered by drain(), so on return the screen has the list
        // but no prices yet.
        drain();
    }
    void loadCredits(const nlohmann::json& products, bool priced = true) {
        open();
        arrive(products);
        // With priced false the store refuses the query, which is a different failure from a
        // server that does not answer.
        fake.answerPrices(priced);
    }
    static nlohmann::json package(const std::string& sku, std::int64_t amount) {
        return {{"package_id", sku}, {"item_amount", amount}, {"itc_dollar", "0.99"}};
    }
    // Deliberately out of order by amount: 60,000, 10,000, 400,000, 150,000. A screen that forgot
    // to sort would show c.60 first.
    static nlohmann::json fourPackages() {
        return nlohmann::json::array({package("c.60", 60000), package("c.10", 10000),
                                      package("c.400", 400000), package("c.150", 150000)});
    }

    void tapButton(const engine::DisplayObject& button) {
        // The pivot is the one local point that lands on the button's own position, so the tap
        // follows the button wherever its parents have moved it.
        const auto at = button.localToGlobal({button.pivotX(), button.pivotY()});
        tap(at.x, at.y);
    }
    // The index counts the options as shown, smallest first, so with fourPackages() 0 is c.10 and
    // 2 is c.150. at() throws if the package is not there.
    void tapOption(std::size_t index) { tapButton(*screen->options().at(index)->button()); }

    std::vector<std::string> shownSkus() const {
        std::vector<std::string> skus;
        for (const auto& option : screen->options()) {
            skus.push_back(option->product().productId);
        }
        return skus;
    }
    // A sheen is found by its type, as a movie clip among the button's children, and is expected
    // to be gone from there once it has played.
    static int sheensOn(const PurchasePowerupOption& option) {
        int count = 0;
        for (const auto& child : option.button()->children()) {
            count += std::dynamic_pointer_cast<engine::MovieClip>(child) ? 1 : 0;
        }
        return count;
    }

    FakePaymentController& fake = FakePaymentController::install();
    std::shared_ptr<StoreScreenDelegate> owner = std::make_shared<StoreScreenDelegate>();
    std::shared_ptr<PurchasePowerupScreen> screen;
    // Grows over a whole test; tests that loop clear it at the start of each pass.
    std::string trail;
};

TEST_F(PurchasePowerupScreenTest, PackagesLoadFromTheServerArePricedInListOrderAndShownSmallestFirst) {
    // Three of the four packages get a price. c.60 is left out on purpose and must still appear,
    // with an empty price.
    PaymentHelper::getInstance().AddEntry("c.10", "0,99 €");
    PaymentHelper::getInstance().AddEntry("c.400", "19,99 €");
    PaymentHelper::getInstance().AddEntry("c.150", "9,99 €");
    open();
    EXPECT_EQ(http.last().field("command"), "LOAD_ITC_CREDIT_PACKAGES");
    ASSERT_TRUE(screen->waitIndicator());
    arrive(fourPackages());
    ASSERT_EQ(fake.priceQueries.size(), 1u);
    // The query keeps the server's order; sorting by amount concerns the display alone.
    EXPECT_EQ(fake.priceQueries[0], (std::vector<std::string>{"c.60", "c.10", "c.400", "c.150"}));
    EXPECT_TRUE(screen->options().empty()) << "nothing shows before the prices";
    fake.answerPrices(true);

    EXPECT_FALSE(screen->waitIndicator());
    EXPECT_EQ(shownSkus(), (std::vector<std::string>{"c.10", "c.60", "c.150", "c.400"}));
    // The expected places come from the layout class itself, so this checks that the sorted
    // options are put on its centres in order, not what the centres are.
    const auto centres = StoreLayout(true, 36.0f).centres(4);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(screen->options()[i]->x(), centres[i].x);
        EXPECT_EQ(screen->options()[i]->y(), centres[i].y);
    }
    EXPECT_EQ(screen->options()[0]->amountLabel()->text(), "10,000");
    EXPECT_EQ(screen->options()[0]->priceLabel()->text(), "0,99 €");
    EXPECT_EQ(screen->options()[1]->priceLabel()->text(), "") << "the store gave no price for c.60";
    ASSERT_TRUE(screen->askFriendsButton());
    EXPECT_EQ(screen->askFriendsButton()->y(), PurchasePowerupScreen::kAskFriendsY);
    EXPECT_EQ(screen->title()->text(), "Get More Credits!");
}

TEST_F(PurchasePowerupScreenTest, EveryButtonIsYellowOfItsOwnWithDarkTextsSinceATintTurnsTheSlateOlive) {
    loadCredits(fourPackages());
    ASSERT_EQ(screen->options().size(), 4u);
    // Pairs each button's tint with the colour of a text on it. Four packages with two texts each
    // and the ask-friends button make nine pairs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> faceAndTexts;
    for (const auto& option : screen->options()) {
        faceAndTexts.emplace_back(option->button()->color(), option->amountLabel()->color());
        faceAndTexts.emplace_back(option->button()->color(), option->priceLabel()->color());
    }
    const auto& askFriends = screen->askFriendsButton();
    ASSERT_TRUE(askFriends && askFriends->textField());
    faceAndTexts.emplace_back(askFriends->color(), askFriends->textField()->color());
    for (const auto& [face, text] : faceAndTexts) {
        // White is the neutral tint, so the button shows its own yellow picture unchanged.
        EXPECT_EQ(face, 0xFFFFFFu);
        EXPECT_EQ(text, GameConstants::COLOR_GREY_DARK);
    }
}

TEST_F(PurchasePowerupScreenTest, TheLargestPackageSheensAfterSixTenthsOfASecondAndAgainEverySixSeconds) {
    loadCredits(fourPackages());
    // The options are sorted by amount, so the last one is the largest, c.400.
    const auto& largest = *screen->options().back();
    // The checks stand at 0.58 s and 0.62 s, either side of the 0.6 s start. The first run ends
    // near 1.5 s, before the check at 1.62 s, and the next begins at 6.6 s, just before the last
    // one.
    advance(0.58);
    EXPECT_EQ(sheensOn(largest), 0);
    advance(0.04);
    EXPECT_EQ(sheensOn(largest), 1);
    advance(1.0);  // 27 frames at 30 a second have played
    EXPECT_EQ(sheensOn(largest), 0);
    advance(5.0);  // 6.62 s after the layout
    EXPECT_EQ(sheensOn(largest), 1);
    for (std::size_t i = 0; i + 1 < screen->options().size(); ++i) {
        EXPECT_EQ(sheensOn(*screen->options()[i]), 0) << i;
    }
}

TEST_F(PurchasePowerupScreenTest, AFailedLoadLeavesAnEmptyPanelThatCloses) {
    struct Case {
        const char* name;
        bool serverFails;
        const char* type;
    };
    for (const Case c : {Case{"server", true, "CREDITS"}, Case{"prices", false, "CREDITS"},
                         Case{"powerup server", true, "MULTIPLIER_X3"}}) {
        SCOPED_TRACE(c.name);
        trail.clear();
        open(c.type);
        if (c.serverFails) {
            http.failNext(engine::HttpError{0, "connection refused"});
            drain();
        } else {
            // The list itself arrives here and the prices are what fail, so packages already known
            // to the screen must stay hidden too.
            arrive(fourPackages());
            fake.answerPrices(false);
        }
        EXPECT_FALSE(screen->waitIndicator());
        EXPECT_TRUE(screen->options().empty());
        EXPECT_FALSE(screen->askFriendsButton());
        // The close button has to work after a failure, which it can do because the wait indicator
        // that would swallow the tap is gone.
        tapButton(*screen->closeButton());
        advance(0.4);
        EXPECT_EQ(trail, "onCloseComplete;");
        EXPECT_FALSE(screen->stage());
    }
}

TEST_F(PurchasePowerupScreenTest,
       APowerupStoreAsksForItsKindAndNeverOffersAskFriendsWhileAnEmptyCreditsListDoes) {
    open("MULTIPLIER_X4");
    EXPECT_EQ(http.last().field("command"), "LOAD_ITC_MULTIPLIER_PACKAGES");
    // The kind is sent as text and is not the multiplier itself: X4 goes out as 3.
    EXPECT_EQ(http.last().field("multiplier_id"), "3");
    EXPECT_EQ(screen->title()->text(), "Get More Powerups!");
    // Again the larger package comes first, so the order x4.5, x4.20 proves the sorting for
    // powerups as well.
    arrive(nlohmann::json::array({package("x4.20", 20), package("x4.5", 5)}));
    fake.answerPrices(true);
    EXPECT_EQ(shownSkus(), (std::vector<std::string>{"x4.5", "x4.20"}));
    EXPECT_EQ(screen->options()[0]->amountLabel()->text(), "x5");
    EXPECT_EQ(screen->options()[1]->x(), StoreLayout::kFirstPackage.x) << "two packages make one column";
    EXPECT_FALSE(screen->askFriendsButton());
    // Takes the powerup store off the stage so the credits store opened next is the one that
    // receives taps and checks.
    screen->removeFromParent(true);

    loadCredits(nlohmann::json::array());
    EXPECT_TRUE(screen->options().empty());
    EXPECT_TRUE(screen->askFriendsButton()) << "the player can still ask friends";
}

TEST_F(PurchasePowerupScreenTest, WhileItWaitsTheIndicatorSwallowsTheCloseButton) {
    open();
    // No reply has been delivered yet, so the indicator still covers the panel when this tap
    // lands.
    tapButton(*screen->closeButton());
    advance(0.4);
    EXPECT_TRUE(screen->stage());
    EXPECT_EQ(trail, "");
}

TEST_F(PurchasePowerupScreenTest,
       ASuccessTellsTheOwnerThenVanishesWithoutOnCloseCompleteThenTheIndicatorsGo) {
    // Both answers count as a purchase for the screen and take the same way out; the flag given to
    // the owner is what tells them apart.
    for (const Answer answer : {Answer::Success, Answer::Initiated}) {
        trail.clear();
        loadCredits(fourPackages());
        tapOption(2);
        ASSERT_EQ(fake.purchases.back(), "c.150");
        ASSERT_TRUE(screen->processingIndicator());
        EXPECT_TRUE(screen->waitIndicator());
        tapOption(1);  // swallowed by the indicators
        // The fake keeps its list across both passes, so one purchase is right in the first and
        // two in the second. A tap that slipped through would add c.60.
        EXPECT_EQ(fake.purchases.size(), answer == Answer::Success ? 1u : 2u);
        fake.answerPurchase(answer);
        EXPECT_EQ(trail, std::string(answer == Answer::Success ? "completed" : "initiated") +
                             " c.150 on stage processing;");
        EXPECT_FALSE(screen->stage());
        EXPECT_FALSE(screen->processingIndicator());
        EXPECT_FALSE(screen->waitIndicator());
        advance(1.0);
        // Waiting a full second shows that the closing callback is not merely late.
        EXPECT_EQ(trail.find("onCloseComplete"), std::string::npos);
    }
}

// The mock store answers inside the call, and the owner drops its last hold of the screen in its
// answer: the screen stays alive until its own callback has returned.
TEST_F(PurchasePowerupScreenTest, AnAnswerInsideThePurchaseCallWhoseOwnerDropsTheScreenIsSafe) {
    fake.answerAtOnce = Answer::Success;
    loadCredits(fourPackages());
    // Put in place after the load and before the tap. It also replaces the fixture's callback,
    // which would go on to read the screen.
    owner->purchaseCompleted = [this](const ProductInformation&, bool) { screen.reset(); };
    // Watches the screen without holding it, so expiry proves that neither the stage nor a pending
    // callback keeps it alive.
    std::weak_ptr<PurchasePowerupScreen> watched = screen;
    tapOption(0);
    advance(0.1);
    EXPECT_TRUE(watched.expired());
}

TEST_F(PurchasePowerupScreenTest, AfterAnErrorThePackagesComeBackAndASecondPurchaseSucceeds) {
    loadCredits(fourPackages());
    // Buys c.10 and is refused. The screen must then be usable again without another load, which
    // the second tap on the same options shows.
    tapOption(0);
    fake.answerPurchase(Answer::Error);
    EXPECT_FALSE(screen->processingIndicator());
    EXPECT_FALSE(screen->waitIndicator());
    EXPECT_TRUE(screen->stage());
    EXPECT_EQ(trail, "");

    tapOption(1);  // no price, still for sale
    EXPECT_EQ(fake.purchases, (std::vector<std::string>{"c.10", "c.60"}));
    fake.answerPurchase(Answer::Success);
    EXPECT_EQ(trail, "completed c.60 on stage processing;");
}

TEST_F(PurchasePowerupScreenTest, AskFriendsOpensThePickerForASocialPlayerOrOffersTheLogIn) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool ownerAnswers;
        bool chooseFacebook;
        const char* expectedTrail;
        bool wishes;
    };
    // The wishes are set in one case out of five: the offer is taken and the owner can log the
    // player in. Where the owner lacks the callback, nothing may be promised for later.
    for (const Case c : {Case{"logged in", true, true, false, "picker;", false},
                         Case{"logged in, owner without picker", true, false, false, "", false},
                         Case{"offer declined", false, true, false, "", false},
                         Case{"offer taken", false, true, true, "log-in;", true},
                         Case{"offer taken, owner without log-in", false, false, true, "", false}}) {
        SCOPED_TRACE(c.name);
        auto& user = UserInfo::getInstance();
        user.setFacebookUserId(c.loggedIn ? std::optional<std::string>("10000000000000001") : std::nullopt);
        // UserInfo is a singleton, so wishes left by the pass before would otherwise spoil this
        // one.
        user.wantsToFacebook = user.wantsToAskFriends = false;
        trail.clear();
        // An empty function stands for an owner that does not offer the service; the screen has to
        // check for it before calling.
        owner->showFriendPicker =
            c.ownerAnswers ? std::function<void()>([this] { trail += "picker;"; }) : nullptr;
        owner->facebookLoginOptionSelected =
            c.ownerAnswers ? std::function<void()>([this] { trail += "log-in;"; }) : nullptr;
        loadCredits(fourPackages());
        tapButton(*screen->askFriendsButton());
        advance(0.35);
        // The offer is added on top, so it is the last child. With no offer the last child is of
        // another type and the cast gives null.
        const auto offer =
            std::dynamic_pointer_cast<DialogConfirmation>(screen->childAt(screen->numChildren() - 1));
        if (c.loggedIn) {
            EXPECT_FALSE(offer);
        } else {
            ASSERT_TRUE(offer);
            ASSERT_EQ(offer->buttons().size(), 2u);
            // Button 0 takes the offer and button 1 declines it.
            tapButton(*offer->buttons()[c.chooseFacebook ? 0 : 1]);
            advance(0.4);
            EXPECT_FALSE(offer->stage()) << "the offer closes and goes";
        }
        EXPECT_EQ(trail, c.expectedTrail);
        EXPECT_EQ(UserInfo::getInstance().wantsToFacebook, c.wishes);
        EXPECT_EQ(UserInfo::getInstance().wantsToAskFriends, c.wishes);
        EXPECT_TRUE(screen->stage()) << "the store stays open";
        screen->removeFromParent(true);
    }
}

}  // namespace
