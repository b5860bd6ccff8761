/*
 * Opens the objectives dialog through its host and checks what it does over time and on closing:
 * the star drops, the landing, the delayed showing and the order of the close callbacks. Flags set
 * on the shared info before showObjectives() decide which stars drop, and recorded events and
 * effects tell when. Two further tests need no clock: one measures the contrast of the captions,
 * the other the order in which the reel item grid is filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/QuillmoorEvent.h"
#include "engine/controls/Button.h"
#include "quests/DialogQuests.h"
#include "quests/Puzzle.h"
#include "quests/ReelItemsGrid.h"
#include "scene/quests/QuestsTest.h"
#include "support/Contrast.h"
#include "widgets/ReadableColor.h"

namespace {

struct DialogQuestsTest : QuestsTest {
    DialogQuestsTest() {
        // The drop helper reads the first type to time the stars; the tests check the other two
        // directly.
        events.listen(
            {QuillmoorEvent::STAR_EARNED, QuillmoorEvent::AUTOSPIN_CANCEL, QuillmoorEvent::SHAKE_MACHINE});
        info->machineCreditsWonTarget = 100;
        info->machineWinOnlyTarget = 20;
        info->puzzlePiecesPerRow = 5;
    }

    // Which star started to drop at which moment after the dialog showed, to the frame: a moment
    // is written in whole frames of 1/60 s, one frame of rounding allowed.
    std::vector<std::pair<int, int>> dropsOver(double seconds) {
        std::vector<std::pair<int, int>> drops;
        for (int frame = 1; frame <= static_cast<int>(seconds * 60); ++frame) {
            // Emptied each frame, so that an event is counted once and under the frame that raised
            // it. Without this the first drop would be added again in each later frame.
            events.raised.clear();
            advance(1.0 / 60);
            for (const auto& event : events.raised) {
                if (event.type == QuillmoorEvent::STAR_EARNED) {
                    drops.emplace_back(event.data["starNumber"].get<int>(), frame);
                }
            }
        }
        return drops;
    }

    static void expectDrops(const std::vector<std::pair<int, int>>& drops,
                            const std::vector<std::pair<int, double>>& expected) {
        // A failed ASSERT leaves this helper at once, which keeps expected[i] below within range;
        // the calling test itself goes on.
        ASSERT_EQ(drops.size(), expected.size());
        for (std::size_t i = 0; i < drops.size(); ++i) {
            EXPECT_EQ(drops[i].first, expected[i].first);
            // Seconds become frames: 1.5 s is frame 90, and 89 to 91 pass.
            EXPECT_NEAR(drops[i].second, expected[i].second * 60, 1) << "star " << drops[i].first;
        }
    }

    void tapClose(const DialogQuests& dialog) {
        const auto& button = dialog.closeButton();
        const auto centre = button->parent()->localToGlobal({button->x(), button->y()});
        tap(centre.x, centre.y);
    }
};

TEST_F(DialogQuestsTest, JustEarnedStarsDropOneSecondInAndHalfASecondApart) {
    // Stars 1 and 3 drop at 1.0 and 1.5 s: the half second counts between stars that do drop, so
    // the missing star 2 leaves no pause.
    info->setJustEarnedCreditStar(true);
    info->setJustEarnedCollectionStar(true);
    host.showObjectives();
    ASSERT_TRUE(host.hasDialog());
    EXPECT_EQ(host.dialog()->star(1)->texture(), picture("star_empty")) << "filled by its drop";
    expectDrops(dropsOver(2.5), {{1, 1.0}, {3, 1.5}});

    host.destroy();
    // The credit and collection flags are still set, since the first dialog was destroyed and not
    // closed by a tap. With this one all three stars drop.
    info->setJustEarnedReelStar(true);
    host.showObjectives();
    expectDrops(dropsOver(2.5), {{1, 1.0}, {2, 1.5}, {3, 2.0}});
}

TEST_F(DialogQuestsTest, ADroppedStarLandsOnItsSlotThenShakesTheMachine) {
    info->setJustEarnedReelStar(true);
    host.showObjectives();
    const auto dialog = host.dialog();
    // One frame past the start of the drop, the falling star exists and is the topmost child of
    // the layer.
    advance(DialogQuests::kFirstDropSeconds + 1.0 / 60);
    const auto& layer = *dialog->baseLayer();
    const auto dropping = std::dynamic_pointer_cast<engine::Image>(layer.childAt(layer.numChildren() - 1));
    EXPECT_EQ(dropping->texture(), picture("star_full"));
    EXPECT_GT(dropping->scaleX(), 2.0f);
    EXPECT_TRUE(effects.empty());
    // Clears the events raised so far, so that the list read after the landing holds just what the
    // landing raised.
    events.raised.clear();
    advance(DialogQuests::kDropSeconds);
    EXPECT_EQ(effects, std::vector<std::string>{"thud"});
    EXPECT_EQ(events.types(), std::vector<std::string>{std::string(QuillmoorEvent::SHAKE_MACHINE)});
    EXPECT_FLOAT_EQ(dropping->x(), dialog->star(2)->x());
    EXPECT_FLOAT_EQ(dropping->y(), dialog->star(2)->y());
    EXPECT_FLOAT_EQ(dropping->scaleX(), dialog->star(2)->scaleX());
    // The burst's 25 small stars are added to the same layer, so the landed star has to be moved
    // above them.
    EXPECT_EQ(layer.getChildIndex(dropping.get()), layer.numChildren() - 1) << "back on top of its burst";
    EXPECT_EQ(imagesOf(layer, "star"), 25);
    advance(1.0);
    EXPECT_EQ(imagesOf(layer, "star"), 0) << "the burst faded and went";
}

TEST_F(DialogQuestsTest, OneDialogAtATimeAndAWaitingOneTakesTheChainsContinuation) {
    host.showObjectives(false, 2.0);
    const auto first = host.dialog();
    EXPECT_EQ(first->parent(), nullptr) << "built at once, shown after the delay";
    host.showObjectives(true);
    // The second request builds nothing; it changes the waiting dialog, whose first request had
    // not asked for the chain to continue.
    EXPECT_EQ(host.dialog(), first);
    EXPECT_TRUE(first->completionBlock) << "the chain now waits for its close";
    // Two requests give two cancels, although the second one found a dialog already there.
    EXPECT_EQ(std::ranges::count(events.types(), std::string(QuillmoorEvent::AUTOSPIN_CANCEL)), 2);
    // Stops one frame short of the delay, then goes one frame past it.
    advance(2.0 - 1.0 / 60);
    EXPECT_EQ(first->parent(), nullptr);
    advance(2.0 / 60);
    EXPECT_EQ(first->parent(), playState.get());
}

TEST_F(DialogQuestsTest, ClosingTellsTheOwnerThenSlidesOutAndContinuesAtOnce) {
    info->setJustEarnedCreditStar(true);
    std::vector<std::string> trail;
    owner->dialogQuestsIsClosing = [&] {
        trail.push_back("owner");
        // This callback replaces the fixture's, so it must pass the close on to the host itself,
        // or the host would not hear of it.
        moveOn = host.dialogQuestsIsClosing();
    };
    host.continuePostSpinChain = [&] {
        // Records whether the host has already let go of the dialog when the chain runs. It must
        // have, so that the chain can ask for a new one.
        trail.push_back(host.hasDialog() ? "chain with dialog" : "chain");
        // The machine layer is the play state's one lasting child, so a second child means that
        // the dialog is still on its way out.
        trail.push_back(playState->numChildren() > 1 ? "still sliding" : "gone");
    };
    host.showObjectives(true);
    const auto dialog = host.dialog();
    advance(0.5);
    tapClose(*dialog);
    EXPECT_EQ(trail, (std::vector<std::string>{"owner", "chain", "still sliding"}));
    EXPECT_TRUE(dialog->isClosing());
    // Closing clears the flag, so the same star does not drop again in the next dialog.
    EXPECT_FALSE(info->justEarnedCreditStar());
    tapClose(*dialog);
    EXPECT_EQ(trail.size(), 3u) << "a second tap finds nothing";
    advance(1.0);
    EXPECT_EQ(dialog->parent(), nullptr);
    host.showObjectives();
    EXPECT_NE(host.dialog(), dialog) << "the next request builds a new one";
}

// The column captions stand on the cream face under the columns' faint dark panels, earned
// (orange) or not (grey).
TEST_F(DialogQuestsTest, TheColumnCaptionsReadOnTheFaceEarnedOrNot) {
    constexpr std::uint32_t kUnderPanel = 0xF5EFDF;
    // One star earned and two not puts both caption colours into the same dialog.
    info->setEarned(ObjectiveInfo::kCreditStar, true);
    host.showObjectives();
    ASSERT_TRUE(host.hasDialog());
    int captions = 0;
    for (const auto* text : contrast_check::textsUnder(*host.dialog())) {
        if (text->text() == "Credit Winnings" || text->text() == "Reel Items" ||
            text->text() == "Finish Collection") {
            ++captions;
            for (const std::uint32_t face : {ReadableColor::kDialogFace, kUnderPanel}) {
                // 4.5 to 1 is the WCAG AA minimum for text of normal size.
                EXPECT_GE(contrast_check::contrast(text->color(), face), 4.5) << text->text();
            }
        }
    }
    // Guards the loop above: if no text matched the names, its contrast checks would be skipped
    // and the test would pass unnoticed.
    EXPECT_EQ(captions, 3);
}

TEST_F(DialogQuestsTest, ReelItemsFillTheLeftThenTheRightFromTheBottomUp) {
    using Cell = ReelItemsGrid::Cell;
    // cellOf() needs the total as well as the index, because the total sets how many items go
    // left. Of 5 the left column takes 3, in rows 0, 1, 2, and the right takes 2, in rows 1 and
    // then 0.
    auto cells = [](int n) {
        std::vector<std::pair<int, int>> placed;
        for (int i = 0; i < n; ++i) {
            const Cell cell = ReelItemsGrid::cellOf(i, n);
            placed.emplace_back(cell.column, cell.row);
        }
        return placed;
    };
    EXPECT_EQ(cells(1), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(cells(3), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(cells(4), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(cells(5), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 0}}));
}

}  // namespace
