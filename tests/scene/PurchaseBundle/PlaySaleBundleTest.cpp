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

// Right of x 400 and above y 270 of the 480 by 320 stage.
const engine::Rectangle kRoom{400.0f, 0.0f, 80.0f, 270.0f};

// The state layer holds the machine layer, and the bar stands beside them on the stage, so a test
// can tell by its parent whether a chest or a screen went where it belongs. The sale object is
// made last because it takes those layers and the bar.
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
        addPicture("chest_base", 120, 34);
        for (const char* frame : {"chest_open1", "chest_open2", "chest_open3"}) {
            addPicture(frame, 100, 100);
        }
        sale = std::make_unique<PlaySaleBundle>(*stateLayer, machineLayer, nullptr, bar, kRoom);
    }
    // The sale was handed the bar, so it is taken down first. One test has already destroyed the
    // sale by the time this runs, so destroy() has to bear a second call.
    ~PlaySaleBundleTest() override {
        sale->destroy();
        bar->destroy();
    }
    void putOnSale(bool presented) {
        UserInfo::getInstance().bundleSale.emplace(
            "sale.1", 600, std::vector<BundleInfoItem>{{"CREDITS", 500}}, 0.4, "$4.99");
        UserInfo::getInstance().bundleSale->hasBeenPresentedModally = presented;
    }
    // Aims at the middle of the button's stage bounds as they are now: a box at x 10 and 20 wide
    // is tapped at x 20. Let a growing or sliding button come to rest first.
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
    advance(PlaySaleBundle::kChestGrowSeconds);
    const auto place = PlaySaleBundle::chestPlaceIn(kRoom);
    EXPECT_FLOAT_EQ(chest->x(), place.at.x);
    EXPECT_FLOAT_EQ(chest->y(), place.at.y);
    EXPECT_FLOAT_EQ(chest->scaleX(), place.scale);

    press(chest->button());
    const auto screen = sale->screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->parent(), stateLayer.get());
    advance(0.5);
    press(screen->closeButton());
    advance(0.6);
    EXPECT_TRUE(screen->isFinished());
    ASSERT_TRUE(sale->chest());
    // The old chest is still held by this test, so its address cannot be reused and a different
    // pointer proves that a new chest was made.
    EXPECT_NE(sale->chest(), chest);
}

// The chest fills the width of its room up to its usual size and keeps to a smallest size where
// the room is narrower, its picture always in the room's bottom right corner.
TEST_F(PlaySaleBundleTest, TheChestTakesTheRoomsBottomRightCornerAtTheSizeItsWidthAllows) {
    struct Case {
        float roomWidth;
        float scale;
    };
    const float fullWidth = 120.0f;
    // A room of 200 is capped at the usual scale. The second room leaves 60 between its margins,
    // and 60 / 120 gives 0.5. A room of 10 is held at the smallest scale.
    for (const Case c :
         {Case{200.0f, PlaySaleBundle::kChestScale}, Case{60.0f + 2.0f * PlaySaleBundle::kChestMargin, 0.5f},
          Case{10.0f, PlaySaleBundle::kChestMinScale}}) {
        SCOPED_TRACE(c.roomWidth);
        const engine::Rectangle room{480.0f - c.roomWidth, 0.0f, c.roomWidth, 270.0f};
        const auto place = PlaySaleBundle::chestPlaceIn(room);
        EXPECT_FLOAT_EQ(place.scale, c.scale);
        // The place is the picture's centre, so half the scaled width reaches its right edge, a
        // margin short of 480. Below, 50 is half the height of the 100 point open frames, and the
        // bottom edge touches 270 with no margin.
        EXPECT_FLOAT_EQ(place.at.x + fullWidth / 2.0f * place.scale, 480.0f - PlaySaleBundle::kChestMargin);
        EXPECT_FLOAT_EQ(place.at.y + 50.0f * place.scale, 270.0f);
    }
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
    // The last child is drawn on top, so the result covers the machine layer as well.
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
    // Five seconds are far short of the sale's 600, so a missing chest comes from destroy() and
    // not from an expired sale.
    advance(5.0);
    EXPECT_FALSE(sale->chest());
}

}  // namespace
