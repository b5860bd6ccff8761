// The bundle sale over a machine: the screen the first time, the chest afterwards and after each
// close while the sale lasts, the purchase result on the state's layer, nothing once the machine
// has gone.
#include <gtest/gtest.h>

#include "Lobby/OfferChest.h"
#include "PurchaseBundle/PurchaseBundleScreen.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/PlaySaleBundle.h"
#include "UserInfo.h"
#include "dialogs/DialogPurchaseBundleComplete.h"
#include "engine/controls/Button.h"
#include "payments/PaymentControllerFactory.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"

namespace {

struct PlaySaleBundleTest : GameTest {
    PlaySaleBundleTest() {
        game_testing::addHudPictures(*this);
        addPicture("dialog_bg_wide", 400, 230);
        addPicture("button_close", 36, 36);
        settings->set("CURRENT_STORE", "MOCK_STORE");
        PaymentControllerFactory::resetForTests();
        stage->addChild(stateLayer);
        stateLayer->addChild(machineLayer);
        stage->addChild(bar);
        sale = std::make_unique<PlaySaleBundle>(*stateLayer, machineLayer, nullptr, bar);
    }
    ~PlaySaleBundleTest() override {
        sale->destroy();
        bar->destroy();
    }
    void putOnSale(bool presented) {
        UserInfo::getInstance().bundleSale.emplace(
            "sale.1", 600, std::vector<BundleInfoItem>{{"CREDITS", 500}}, 0.4, "$4.99");
        UserInfo::getInstance().bundleSale->hasBeenPresentedModally = presented;
    }
    void press(const std::shared_ptr<engine::Button>& button) {
        const engine::Rectangle box = button->getBounds(stage.get());
        tap(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    }

    std::shared_ptr<engine::Sprite> stateLayer = engine::Sprite::create();
    std::shared_ptr<engine::Sprite> machineLayer = engine::Sprite::create();
    std::shared_ptr<BalanceManager> bar = BalanceManager::create();
    std::unique_ptr<PlaySaleBundle> sale;
};

TEST_F(PlaySaleBundleTest, WithoutASaleNothingShows) {
    sale->showSaleBundle(true);
    sale->showSaleBundle(false);
    EXPECT_FALSE(sale->screen());
    EXPECT_FALSE(sale->chest());
}

TEST_F(PlaySaleBundleTest, ASeenSaleGrowsItsChestWhoseTapOpensTheScreenThatClosesBackIntoIt) {
    putOnSale(true);
    sale->showSaleBundle(false);
    const auto chest = sale->chest();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->parent(), machineLayer.get());
    EXPECT_FLOAT_EQ(chest->x(), 480.0f / 2.0f + PlaySaleBundle::kChestRightOfCentre);
    EXPECT_FLOAT_EQ(chest->y(), 320.0f - PlaySaleBundle::kChestAboveBottom);
    advance(PlaySaleBundle::kChestGrowSeconds);
    EXPECT_FLOAT_EQ(chest->scaleX(), PlaySaleBundle::kChestScale);

    press(chest->button());
    const auto screen = sale->screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->parent(), stateLayer.get());
    advance(0.5);
    press(screen->closeButton());
    advance(0.6);
    EXPECT_TRUE(screen->isFinished());
    ASSERT_TRUE(sale->chest());
    EXPECT_NE(sale->chest(), chest);
}

TEST_F(PlaySaleBundleTest, ABoughtSaleShowsItsResultOverTheMachineAndNoChestFollows) {
    putOnSale(false);
    sale->showSaleBundle(true);
    const auto screen = sale->screen();
    ASSERT_TRUE(screen);
    advance(0.5);
    ASSERT_TRUE(screen->purchaseButton());
    press(screen->purchaseButton());
    EXPECT_TRUE(screen->isFinished());
    EXPECT_TRUE(std::dynamic_pointer_cast<DialogPurchaseBundleComplete>(
        stateLayer->childAt(stateLayer->numChildren() - 1)));
    advance(1.0);
    EXPECT_FALSE(sale->chest());
}

TEST_F(PlaySaleBundleTest, AMachineLeftWhileTheScreenCountsDownRunsNothingMore) {
    putOnSale(false);
    sale->showSaleBundle(true);
    advance(0.5);
    sale->destroy();
    stateLayer->removeChildren(true);  // the state disposes what it shows
    advance(5.0);
    EXPECT_FALSE(sale->chest());
}

}  // namespace
