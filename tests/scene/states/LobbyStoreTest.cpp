/*
 * Follows a purchase made from the lobby: the bar's plus opens the store, the server lists
 * packages, the payment controller prices and sells them, and the balance bar rolls up. The server
 * and the payment controller are both fakes, so a test answers them in that order: package list,
 * drain(), prices, then the purchase. The credit balance lives in UserInfo, and the bar catches up
 * with it only after it is told to and time has passed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InAppPurchaseManager/PurchasePowerupOption.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "InAppPurchaseManager/StoreScreenHost.h"
#include "Lobby/LobbyArrival.h"
#include "Lobby/LobbyHeadsUp.h"
#include "SlotMachine/BalanceManager.h"
#include "Tower/MapState.h"
#include "dialogs/DialogPurchaseComplete.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "scene/states/LobbyFixture.h"
#include "support/FakePaymentController.h"

namespace {

// A returning player's laid-out lobby whose timed bonus is not due, so the bar's "+" buys.
class LobbyStoreTest : public LobbyFixture {
protected:
    // Pictures, player and stored machine picture have to be ready before boot(), and the lobby is
    // complete only after the four seconds that follow the reply. The tests then start with 25000
    // credits and a lobby that takes touches.
    void SetUp() override {
        LobbyFixture::SetUp();
        addTowerPictures();
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"dialog_bg_huge", 460, 320},
                                                                {"dialog_bg_wide", 400, 230},
                                                                {"button_blank_wide", 160, 36},
                                                                {"button_blank_wide_yellow", 160, 36},
                                                                {"button_close", 36, 36},
                                                                {"icon_coin", 24, 24}}) {
            addPicture(name, width, height);
        }
        storePlayer();
        // Matches the single unlocked floor in the reply, so the load finds nothing higher than
        // what is already recorded.
        UserInfo::getInstance().setTopFloorReached(1);
        ASSERT_TRUE(engine::FileSystem::write(storage.path() / "1/lobby-hd.png", pictureBytes()).ok());
        boot();
        http.respondNext(signedBody({{"floors", {floor(1, false, {machine(1)})}},
                                     {"credit_balance", 25000},
                                     {"bonus_seconds_remaining", 3600}}));
        advance(4.0);
        ASSERT_TRUE(lobby().takesTouches());
    }

    BalanceManager& bar() const { return *lobby().headsUp()->balanceManager(); }
    // Null while no store is open, so the tests use it as the open or closed check as well.
    std::shared_ptr<PurchasePowerupScreen> store() const { return lobby().storeHost()->store(); }
    // What the bar's "+" asks of its owner while the bonus is not due.
    void openStore() {
        // Goes through the delegate and not through a tap, so the lobby's own refusal while the
        // tower is locked is what gets tested.
        bar().delegate()->purchaseCredits();
        advance(0.4);
    }

    // A member initializer runs when the fixture is constructed, before SetUp(), so the fake is
    // installed by the time the game boots. The fixture keeps just a reference to it.
    FakePaymentController& fake = FakePaymentController::install();
};

TEST_F(LobbyStoreTest, ThePlusOpensTheCreditsStoreOnlyWhileTheTowerTakesTouchesAndItGoesWhenClosed) {
    lobby().towerMap()->lockTouch();
    openStore();
    EXPECT_FALSE(store());

    lobby().towerMap()->onMapUnlockTouch();
    // The unlock does not take effect at once for the store; this second passes before the plus is
    // tried again.
    advance(1.0);
    openStore();
    ASSERT_TRUE(store());
    EXPECT_EQ(store()->parent(), &lobby());
    EXPECT_EQ(store()->productType(), "CREDITS");
    EXPECT_EQ(http.last().field("command"), "LOAD_ITC_CREDIT_PACKAGES");

    http.respondNext(signedBody({{"products", nlohmann::json::array()}}));
    drain();
    // The package list comes from the server and the prices from the payment controller, so the
    // store needs both answers, even for an empty list.
    fake.answerPrices(true);
    // Held weakly, so the expiry check proves that neither the host nor the lobby keeps the closed
    // screen.
    const std::weak_ptr<PurchasePowerupScreen> closed = store();
    press(store()->closeButton());
    advance(0.5);
    EXPECT_FALSE(store());
    EXPECT_TRUE(closed.expired()) << "destroyed and let go when its closing ended";
}

TEST_F(LobbyStoreTest, ABoughtPackageShowsSuccessOverTheLobbyOutsideTheQueueWithCoinsForTheBar) {
    openStore();
    // One package of 10,000 credits on top of the 25,000 from SetUp() gives the 35,000 below.
    http.respondNext(signedBody({{"products", {{{"package_id", "c.10"}, {"item_amount", 10000}}}}}));
    drain();
    fake.answerPrices(true);
    press(store()->options().front()->button());
    UserInfo::getInstance().creditBalance = 35000;  // the server's verdict, as the controller writes it
    fake.answerPurchase(FakePaymentController::Answer::Success);

    // No time has passed since the purchase was answered: the store goes at once, without the
    // closing animation.
    EXPECT_FALSE(store());
    // The last child is drawn on top, so this finds the success dialog and proves that it covers
    // the lobby.
    const auto result =
        std::dynamic_pointer_cast<DialogPurchaseComplete>(lobby().childAt(lobby().numChildren() - 1));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->message()->text(), "You got 10,000 credits");
    EXPECT_TRUE(lobby().arrival()->dialogQueue().waiting().empty());
    advance(3.0);  // 50 coins land, then the bar rolls up
    EXPECT_EQ(bar().creditBalance(), 35000);
}

TEST_F(LobbyStoreTest, LeftoverPurchasesAreResumedOnceARunAndACreditRollsTheBarUp) {
    // The one resume happened during the lobby built in SetUp().
    EXPECT_EQ(fake.resumes, 1);
    // The balance is set before the signal, since the signal carries no amount and the bar takes
    // its target from UserInfo.
    UserInfo::getInstance().creditBalance = 40000;
    fake.creditRecovered();
    advance(0.6);
    EXPECT_EQ(bar().creditBalance(), 40000);

    // Entering the state again builds a second lobby in the same game, which must not resume the
    // purchases another time.
    game->changeState(Game::LOBBY_STATE);
    http.respondNext(lobbyReply({floor(1, false, {machine(1)})}));
    advance(4.0);
    EXPECT_EQ(fake.resumes, 1) << "a later lobby of the same run leaves it to the controller";
}

}  // namespace
