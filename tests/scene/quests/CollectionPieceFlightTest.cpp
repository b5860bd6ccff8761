/*
 * Follows a won puzzle piece from the reel to its cell in the dialog and checks each stage against
 * the clock. The fixture hangs a carrier sprite on a reel, start() gets that carrier and the
 * number of the piece, and advance() moves time on so that parents, positions and hooks can be
 * read between stages. What start() does depends on the shared host: with no dialog it builds one
 * and flies the piece there, with one already open it gives the piece up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quests/CollectionPieceFlight.h"
#include "quests/DialogQuests.h"
#include "quests/Puzzle.h"
#include "quests/WinOnlyInfo.h"
#include "scene/quests/QuestsTest.h"

namespace {

struct CollectionPieceFlightTest : QuestsTest {
    CollectionPieceFlightTest() {
        info->machineWinOnlyTarget = 20;
        info->puzzlePiecesPerRow = 5;
        // Entry n - 1 is the cell of the nth piece won, so with a count of 2 cell 7 is already
        // held and cell 3 is the one to be filled.
        info->collectionPieceOrder = {7, 3, 12, 0, 19, 9, 14, 1, 16, 5, 10, 18, 2, 6, 11, 4, 15, 8, 13, 17};
        info->machineWinOnlyCount = 2;
        info->justEarnedCollectionPiece = true;
        winOnly.emplace(2);
        // The chest stands on the middle reel.
        reel->setX(240.0f);
        reel->setY(160.0f);
        machineLayer->addChild(reel);
        reel->addChild(carrier);
    }
    // Runs before the base destructor calls host.destroy(), so the flight ends while the host and
    // the members its hooks touch still exist.
    ~CollectionPieceFlightTest() override { flight.destroy(); }

    // An object's x and y are in its parent's space, so the object must have a parent here.
    engine::Point onScreen(const engine::DisplayObject& object) {
        return object.parent()->localToGlobal({object.x(), object.y()});
    }

    std::optional<WinOnlyInfo> winOnly;
    int chainRuns = 0;
    std::shared_ptr<engine::Sprite> reel = engine::Sprite::create();
    std::shared_ptr<engine::Sprite> carrier = engine::Sprite::create();
    // Declared after winOnly and chainRuns, which its hooks change, so it is also destroyed before
    // them.
    CollectionPieceFlight flight{
        info, host, machineLayer,
        CollectionPieceFlight::Hooks{[this] { winOnly.reset(); }, [this] { ++chainRuns; }}};
};

TEST_F(CollectionPieceFlightTest, ThePieceRisesFliesOffAndLandsInItsCell) {
    flight.start(carrier, 2);
    EXPECT_EQ(carrier->parent(), machineLayer.get()) << "taken off the reel";
    EXPECT_FLOAT_EQ(onScreen(*carrier).x, 240.0f);
    const auto dialog = host.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->collectionPuzzle()->pieceImage(3)->visible()) << "its cell waits for it";
    EXPECT_TRUE(dialog->collectionPuzzle()->pieceImage(7)->visible());

    advance(1.0);
    EXPECT_NEAR(carrier->alpha(), 1.0f, 0.02f);
    // The reel stood at y 160, so the carrier has climbed 10 after one second.
    EXPECT_NEAR(carrier->y(), 150.0f, 0.5f) << "halfway up its rise";
    advance(1.0 + 0.3 + 1.0 / 30);  // a tween begins moving in the frame after it was made
    EXPECT_FALSE(winOnly.has_value()) << "dropped at the end of the first flight";
    EXPECT_EQ(dialog->parent(), playState.get()) << "shown 2.2 s in";
    ASSERT_EQ(carrier->parent(), dialog->baseLayer().get());
    EXPECT_TRUE(effects.empty());

    advance(0.3);
    const auto& puzzle = *dialog->collectionPuzzle();
    // Cell 3 is column 3 of row 0: 3 x (24 + a gap of 1) = 75 across and 0 down. The added 12 is
    // half a piece, so the carrier lands by its centre.
    EXPECT_FLOAT_EQ(carrier->x(), puzzle.x() + 75.0f + 12.0f);
    EXPECT_FLOAT_EQ(carrier->y(), puzzle.y() + 0.0f + 12.0f);
    EXPECT_EQ(effects, std::vector<std::string>{"twinkle"});
    EXPECT_EQ(chainRuns, 0);
    EXPECT_EQ(chainContinued, 0) << "the chain waits for the dialog's close";
}

TEST_F(CollectionPieceFlightTest, WithNothingToFlyTheDialogShowsThePieceInPlace) {
    struct Case {
        const char* name;
        bool carrier;
        int quantity;
        int shownCell;  // -1: none
    };
    const Case cases[] = {
        {"no chest on the stopped reels", false, 2, 3},
        {"a count of 0", true, 0, -1},
        {"a piece beyond the reveal order", true, 21, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A dialog left from the previous case would send start() down the path for an open
        // dialog.
        host.destroy();
        info->machineWinOnlyCount = std::min(c.quantity, 20);
        info->justEarnedCollectionPiece = true;
        winOnly.emplace(c.quantity);
        flight.start(c.carrier ? carrier : nullptr, c.quantity);
        EXPECT_FALSE(winOnly.has_value());
        // While this flag is set a new puzzle hides its newest cell for an arriving piece, and
        // none arrives here.
        EXPECT_FALSE(info->justEarnedCollectionPiece);
        EXPECT_EQ(info->machineWinOnlyCount, std::min(c.quantity, 20)) << "the count stands";
        const auto dialog = host.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->completionBlock);
        if (c.shownCell >= 0) {
            EXPECT_TRUE(dialog->collectionPuzzle()->pieceImage(c.shownCell)->visible());
        }
        advance(CollectionPieceFlight::kDialogDelay + 0.02);
        EXPECT_EQ(dialog->parent(), playState.get());
        EXPECT_EQ(carrier->parent(), reel.get()) << "nothing flew";
    }
}

TEST_F(CollectionPieceFlightTest, APieceWonWhileTheDialogIsOpenIsGivenUpAndTheChainRunsAgain) {
    host.showObjectives();
    const auto open = host.dialog();
    flight.start(carrier, 2);
    EXPECT_FALSE(winOnly.has_value());
    EXPECT_EQ(host.dialog(), open);
    EXPECT_EQ(carrier->parent(), reel.get());
    // The two advances stop 0.05 s before and 0.05 s after the retry moment.
    advance(CollectionPieceFlight::kRetrySeconds - 0.05);
    EXPECT_EQ(chainRuns, 0);
    advance(0.1);
    EXPECT_EQ(chainRuns, 1);
}

TEST_F(CollectionPieceFlightTest, TheDialogGoneBeforeTheHandOverTakesTheCarrierAlong) {
    flight.start(carrier, 2);
    host.destroy();  // the visit ended while the piece was in the air
    // Goes past the hand-over, which comes about 2.3 s in, with no dialog left to receive the
    // carrier.
    advance(2.4);
    EXPECT_FALSE(winOnly.has_value());
    EXPECT_EQ(carrier->parent(), nullptr);
}

}  // namespace
