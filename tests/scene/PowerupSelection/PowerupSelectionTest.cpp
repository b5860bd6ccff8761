// "Choose Powerups" on the manual clock with real taps: how the four items read and which one
// shines, cancelling, choosing with the badge's flight onto the spin button, the closing that
// happens once, and nothing left running once the dialog is gone.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "GameConstants.h"
#include "PowerupSelection/PowerupSelection.h"
#include "PowerupSelection/PowerupSelectionItem.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "engine/controls/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"

namespace {

using Captions = std::array<std::string, 4>;
using Stocks = std::array<std::int64_t, 4>;

// Stage point handed to the selection as the flight's target and compared with the landing place
// later.
constexpr engine::Point kSpinButtonSpot{420.0f, 290.0f};

struct PowerupSelectionTest : GameTest {
    PowerupSelectionTest() {
        addPicture("dialog_bg_wide", 400, 230);
        addPicture("button_close", 36, 36);
        addPicture("button_blank", 100, 36);
        addPicture("powerup_bg", 60, 60);
        addPicture("powerup_bg_border", 68, 68);
        // The sheen is an animation of 21 pictures numbered from 1; shines() looks for the clip
        // that plays them.
        for (int frame = 1; frame <= 21; ++frame) {
            addPicture("ButtonSheen" + std::to_string(frame), 40, 20);
        }
        events.listen({QuillmoorEvent::POWERUP_CHANGED, QuillmoorEvent::POWERUP_ARRIVED,
                       QuillmoorEvent::POWERUP_PURCHASED});
    }
    ~PowerupSelectionTest() override {
        // A selection that closed by itself is already finished; one still open is removed here so
        // that it does not outlive the fixture's members, which its callbacks use.
        if (selection && !selection->isFinished()) {
            selection->removeFromParent(true);
        }
    }

    // Stocks follow the order of kPowerupTypes, with x2 first, x3 second and x4 third. The
    // selection is created last because its items are styled from the player's data.
    void open(const Stocks& stocks, const char* active = "MULTIPLIER_NONE") {
        auto& user = UserInfo::getInstance();
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            user.setPowerupInventoryAmount(stocks[i], PowerupSelection::kPowerupTypes[i]);
        }
        // Made active while in stock, then given the stock the case names.
        const std::string kind = active;
        if (kind != GameConstants::MULTIPLIER_NONE) {
            // A kind without stock cannot be made active, so it gets one piece for the moment. For
            // the stale case, x3 goes from 0 to 1, is activated, and then returns to its listed 0
            // while staying active.
            user.setPowerupInventoryAmount(1, kind);
        }
        user.setActivePowerup(kind);
        if (kind != GameConstants::MULTIPLIER_NONE) {
            user.setPowerupInventoryAmount(stocks[indexOf(kind)], kind);
        }
        selection = PowerupSelection::create({.getSpinButtonPoint = [] { return kSpinButtonSpot; },
                                              .getSpinButtonScale = [] { return 1.0f; },
                                              .powerupSelectionIsClosing = [this] { ++closingReports; }});
        stage->addChild(selection);
        advance(ModalDialog::kSlideSeconds);
        // Drops what the set-up and the opening raised, so tests see only the events of their own
        // taps. closingReports is not reset here.
        events.raised.clear();
    }
    static std::size_t indexOf(std::string_view type) {
        for (std::size_t i = 0; i < PowerupSelection::kPowerupTypes.size(); ++i) {
            if (type == PowerupSelection::kPowerupTypes[i]) {
                return i;
            }
        }
        // An unknown kind falls back to x2's place, so callers must pass one of the listed types.
        return 0;
    }

    Captions captions() const {
        Captions shown;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i] = selection->items()[i]->buttonCaption()->text();
        }
        return shown;
    }
    // The sheen is recognised by its type: a MovieClip among the button's children means that it
    // has started.
    bool shines(std::size_t item) const {
        for (const auto& child : selection->items()[item]->button()->children()) {
            if (std::dynamic_pointer_cast<engine::MovieClip>(child)) {
                return true;
            }
        }
        return false;
    }
    void tapOn(const engine::DisplayObject& object) {
        const engine::Rectangle box = object.getBounds(stage.get());
        tap(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    }
    void tapItem(std::size_t item) { tapOn(*selection->items()[item]->button()); }

    std::shared_ptr<PowerupSelection> selection;
    int closingReports = 0;
};

TEST_F(PowerupSelectionTest, TheItemsReadByActiveKindAndStockAndTheLastOneWithoutStockShines) {
    struct Case {
        const char* name;
        Stocks stocks;
        const char* active;
        Captions captions;
        int shining;  // -1: none
    };
    // The shining item is the last in the row without stock: place 3 when all are empty, none when
    // all are stocked. With stocks 0, 0, 0, 2 it is place 2, although the active x3 before it is
    // empty as well.
    for (const Case& c : {
             Case{"no stock", {0, 0, 0, 0}, "MULTIPLIER_NONE", {"Get", "Get", "Get", "Get"}, 3},
             Case{"all in stock", {1, 2, 3, 4}, "MULTIPLIER_X4", {"Use", "Use", "Cancel", "Use"}, -1},
             // An active kind stored by an earlier run, its stock since gone, still cancels.
             Case{"stale active kind", {0, 0, 0, 2}, "MULTIPLIER_X3", {"Get", "Cancel", "Get", "Use"}, 2},
         }) {
        SCOPED_TRACE(c.name);
        open(c.stocks, c.active);
        EXPECT_EQ(captions(), c.captions);
        EXPECT_EQ(selection->items()[0]->stockLabel()->text(), "x" + std::to_string(c.stocks[0]));
        // The four stand 90 points apart in one row, x2 on the left.
        EXPECT_FLOAT_EQ(selection->items()[1]->x() - selection->items()[0]->x(),
                        PowerupSelection::kItemSpacing);
        // The sheen starts only after this delay; a check made earlier would find no clip on any
        // item.
        advance(PowerupSelectionItem::kSheenDelay);
        for (std::size_t i = 0; i < 4; ++i) {
            // With -1 no place matches, so all four items must be without a sheen.
            EXPECT_EQ(shines(i), static_cast<int>(i) == c.shining) << i;
        }
        selection->removeFromParent(true);
    }
}

TEST_F(PowerupSelectionTest, CancelSwitchesTheKindOffAndLeavesTheDialogOpen) {
    for (const std::int64_t stock : {3, 0}) {
        SCOPED_TRACE(stock);
        open({stock, 0, 0, 0}, "MULTIPLIER_X2");
        tapItem(0);
        EXPECT_EQ(UserInfo::getInstance().activePowerup(), GameConstants::MULTIPLIER_NONE);
        // Once switched off, the item reads by its stock again: 3 left gives "Use", 0 gives "Get".
        EXPECT_EQ(captions()[0], stock > 0 ? "Use" : "Get");
        EXPECT_EQ(events.types(), std::vector<std::string>{"POWERUP_CHANGED"});
        // Gives a closing that was wrongly started time to show itself.
        advance(1.0);
        EXPECT_FALSE(selection->isClosing());
        EXPECT_EQ(closingReports, 0);
        selection->removeFromParent(true);
    }
}

TEST_F(PowerupSelectionTest, UsingAKindFliesItsBadgeToTheSpinButtonThenClosesOnceWhateverIsTapped) {
    open({2, 0, 5, 0}, "MULTIPLIER_X2");
    tapItem(2);
    // The old badge drops off the spin button at once; the items already read the new choice.
    EXPECT_EQ(UserInfo::getInstance().activePowerup(), "MULTIPLIER_X4");
    EXPECT_EQ(events.types(), std::vector<std::string>{"POWERUP_CHANGED"});
    // The captions swap at the tap, before the badge lands: x2 goes from "Cancel" to "Use" and x4
    // from "Use" to "Cancel".
    EXPECT_EQ(captions(), (Captions{"Use", "Get", "Cancel", "Get"}));
    ASSERT_NE(selection->flyingBadge(), nullptr);

    // In flight nothing else is taken: not another kind, not "Get", not the close button.
    tapItem(0);
    tapItem(1);
    tapOn(*selection->closeButton());
    EXPECT_EQ(UserInfo::getInstance().activePowerup(), "MULTIPLIER_X4");
    EXPECT_EQ(closingReports, 0);

    // The end of the flight does it all in one go: it raises the arrival, removes the badge,
    // reports the closing and starts the slide out.
    advance(PowerupSelection::kFlightSeconds);
    EXPECT_EQ(events.types(), (std::vector<std::string>{"POWERUP_CHANGED", "POWERUP_ARRIVED"}));
    EXPECT_EQ(selection->flyingBadge(), nullptr);
    EXPECT_EQ(closingReports, 1);
    EXPECT_TRUE(selection->isClosing());
    // The slide out finishes in this time, and its end must not report the closing a second time.
    advance(1.0);
    EXPECT_TRUE(selection->isFinished());
    EXPECT_EQ(closingReports, 1);
}

TEST_F(PowerupSelectionTest, TheBadgeLandsOnTheSpinButtonsSpot) {
    open({0, 4, 0, 0});
    tapItem(1);
    // One frame before the end is the last moment at which the badge still exists. It is then
    // almost there, hence the tolerance of one point.
    advance(PowerupSelection::kFlightSeconds - 1.0 / 60.0);
    const engine::Point landing = selection->flyingBadge()->localToGlobal({0.0f, 0.0f});
    EXPECT_NEAR(landing.x, kSpinButtonSpot.x, 1.0f);
    EXPECT_NEAR(landing.y, kSpinButtonSpot.y, 1.0f);
    EXPECT_EQ(events.types(), std::vector<std::string>{"POWERUP_CHANGED"}) << "not arrived yet";
    advance(1.0 / 60.0);
    EXPECT_EQ(events.types(), (std::vector<std::string>{"POWERUP_CHANGED", "POWERUP_ARRIVED"}));
}

TEST_F(PowerupSelectionTest, AKindWhoseStockASpinTookSinceTheItemsWereStyledDoesNotFly) {
    open({0, 1, 0, 0});
    ASSERT_EQ(captions()[1], "Use");
    UserInfo::getInstance().setPowerupInventoryAmount(0, "MULTIPLIER_X3");  // no event restyles
    // The caption still says "Use", but the tap goes by the stock as it is now. The refused choice
    // restyles the item to "Get" and raises no event, as the active kind never changed.
    tapItem(1);
    EXPECT_EQ(UserInfo::getInstance().activePowerup(), GameConstants::MULTIPLIER_NONE);
    EXPECT_EQ(selection->flyingBadge(), nullptr);
    EXPECT_FALSE(selection->isSelectionClosing());
    EXPECT_EQ(captions()[1], "Get");
    EXPECT_TRUE(events.types().empty());
}

TEST_F(PowerupSelectionTest, ADialogGoneMidFlightRaisesAndReportsNothing) {
    open({0, 0, 0, 1});
    tapItem(3);
    // Removal ends the flight along with the dialog, so neither the arrival nor the closing report
    // may follow.
    selection->removeFromParent(true);
    advance(2.0);
    // This single event comes from the tap itself, which made the kind active before the badge
    // took off.
    EXPECT_EQ(events.types(), std::vector<std::string>{"POWERUP_CHANGED"});
    // The callback belongs to the dialog's own closing. An owner that removes the dialog gets no
    // report and has to do its own tidying.
    EXPECT_EQ(closingReports, 0);
}

}  // namespace
