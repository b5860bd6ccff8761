/*
 * Follows the feedback on the player's leaderboard row after a win: the flying amount, the
 * multiplier badge, the cheers with their stars, and the pop of the amount. A win goes into the
 * panel, time is advanced in steps placed just before and just after an expected moment, and the
 * row, the event recorder and the played sounds are read. The PROCESS_LEADERBOARD_DATA event marks
 * a landing, so counting it tells whether a flight arrived, is still under way or was dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Leaderboard/CountdownTimer.h"
#include "Leaderboard/LeaderboardItem.h"
#include "Leaderboard/LeaderboardItemList.h"
#include "Leaderboard/LeaderboardMovingUp.h"
#include "Leaderboard/LeaderboardWinFlight.h"
#include "common/QuillmoorEvent.h"
#include "scene/Leaderboard/LeaderboardPanelWorld.h"

namespace {

// Ranks 3 above to 3 below the player; rival p<rank> is named r<rank>.
std::vector<LeaderboardEntryData> namedSlice(int playerRank) {
    auto rows = sliceAround(playerRank);
    for (auto& row : rows) {
        if (row.playerId != UserInfo::getInstance().playerId().value_or("")) {
            row.playerName = "r" + row.playerId->substr(1);
        }
    }
    return rows;
}

// The player's row stands at rank 125 with its rivals settled around it when each test starts.
struct LeaderboardFeedbackTest : LeaderboardPanelWorld {
    LeaderboardFeedbackTest() {
        // Listening begins before the first rows are processed, so the counts below cover the
        // whole life of the fixture.
        events.listen({QuillmoorEvent::PROCESS_LEADERBOARD_DATA, QuillmoorEvent::SHAKE_MACHINE});
        startTournament(3600);
        panel->entryCount = 1000;
        panel->entriesForUpdate = namedSlice(125);
        panel->processNewData();
        // Gives the first rows time to settle, so that movement seen in a test comes from that
        // test.
        advance(2.5);
    }

    LeaderboardItem& player() const { return *panel->list()->playerItem(); }
    const LeaderboardWinFlight& flight() const { return *player().flight(); }
    // Counts since the fixture was built and does not reset; a test that loops has to compare with
    // an earlier count.
    long raised(std::string_view type) const { return std::ranges::count(events.types(), type); }
    long broadcasts() const { return raised(QuillmoorEvent::PROCESS_LEADERBOARD_DATA); }
    bool heard(const std::string& effect) const { return std::ranges::count(effects, effect) > 0; }
};

TEST_F(LeaderboardFeedbackTest, APowerupWinShowsItsShareThenTheBadgeLandsAndTheWholeWinFliesIn) {
    // The new rows are ready before the win is shown, yet the rank must stay at #125 until the
    // flight lands and the rows are taken over.
    panel->entriesForUpdate = namedSlice(120);
    panel->processNewDataWith(1000, 2);  // x3
    // A win of 1,000 with x3 begins as its unmultiplied share, 1000 / 3 = 333 without the
    // fraction, and becomes the whole once the badge lands.
    EXPECT_EQ(flight().labelText(), "333");
    EXPECT_TRUE(flight().hasBadge());
    advance(0.55);
    EXPECT_FALSE(heard("thud"));
    advance(0.1);
    EXPECT_TRUE(heard("thud"));
    EXPECT_EQ(raised(QuillmoorEvent::SHAKE_MACHINE), 1);
    EXPECT_EQ(flight().labelText(), "1,000");
    advance(1.7);  // 2.35 s
    EXPECT_EQ(broadcasts(), 0) << "the spin's rows wait for the landing";
    EXPECT_EQ(player().rankText(), "#125");
    advance(0.1);
    EXPECT_EQ(broadcasts(), 1);
    EXPECT_FALSE(flight().isFlying());
    advance(0.3);
    EXPECT_FALSE(flight().hasBadge()) << "the badge fades out after the landing";
    advance(3.0);
    EXPECT_EQ(broadcasts(), 1);
    EXPECT_EQ(player().rankText(), "#120");
}

TEST_F(LeaderboardFeedbackTest, APowerupIdWithoutAPowerupShowsTheWholeWinAndTakesTheLongFlight) {
    panel->processNewDataWith(1000, 9);
    EXPECT_EQ(flight().labelText(), "1,000");
    EXPECT_FALSE(flight().hasBadge());
    // The same 2.35 s and 2.45 s checks as for a real powerup: an id other than 0 chooses the long
    // flight even when no badge belongs to it.
    advance(2.35);
    EXPECT_EQ(broadcasts(), 0);
    EXPECT_FALSE(heard("thud"));
    advance(0.1);
    EXPECT_EQ(broadcasts(), 1);
}

TEST_F(LeaderboardFeedbackTest, ASpinStartedMidFlightSpeedsTheRestUpOnce) {
    // Id 0 takes the short flight of about 1.4 s, so 0.4 s remain after this first second.
    panel->processNewDataWith(500, 0);
    advance(1.0);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MACHINE_SPIN_START);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MACHINE_SPIN_START);
    EXPECT_DOUBLE_EQ(flight().timeScale(), LeaderboardWinFlight::kExpeditedSpeed) << "set, not compounded";
    // Were the speed compounded by the second event, the rest would take about 0.18 s and the
    // broadcast would already have been counted here.
    advance(0.24);  // the 0.4 s left take 0.27 s
    EXPECT_EQ(broadcasts(), 0);
    advance(0.06);
    EXPECT_EQ(broadcasts(), 1);
}

TEST_F(LeaderboardFeedbackTest, TheLabelLandsOnTheRowsAmountOrFliesOffOnceTimeIsUp) {
    for (const bool timeUp : {false, true}) {
        if (timeUp) {
            end = clock->wallTime();  // the countdown's next tick finds no time left
            advance(1.0);
            ASSERT_TRUE(panel->countdown()->timeUp());
        }
        // Both passes share one recorder, so the landing is measured as one more than this.
        const long before = broadcasts();
        panel->processNewDataWith(500, 0);
        const engine::Point start = flight().labelPosition();
        // Stops 0.02 s short of the landing, while the label is still there to be measured at
        // nearly its final place.
        advance(1.38);
        if (timeUp) {
            // Off upward, but never beyond the top of the list's band, which would cut it off.
            const auto& list = *panel->list();
            const float bandTop = list.localToGlobal({0, list.clipRect()->y}).y;
            const engine::Point shown = player().localToGlobal(flight().labelPosition());
            EXPECT_NEAR(flight().labelPosition().x, start.x, 1.5f);
            EXPECT_LT(flight().labelPosition().y, start.y - LeaderboardWinFlight::kRise);
            EXPECT_GE(shown.y, bandTop + 7.0f) << "the label's box stays whole inside the band";
        } else {
            EXPECT_NEAR(flight().labelPosition().x, LeaderboardWinFlight::kRowTarget.x, 1.5f);
            EXPECT_NEAR(flight().labelPosition().y, LeaderboardWinFlight::kRowTarget.y, 1.5f);
        }
        advance(0.05);
        EXPECT_EQ(broadcasts(), before + 1) << "the spin's rows are processed either way";
        advance(2.5);
    }
}

TEST_F(LeaderboardFeedbackTest, AFlightCutShortOrDestroyedBroadcastsNothing) {
    panel->processNewDataWith(500, 0);
    advance(0.5);
    panel->processNewDataWith(700, 0);  // the first flight is cut short
    // Now 1.8 s after the first flight began and 1.3 s after the second. The first would have
    // landed at 1.4 s, so a count of 0 shows it was really dropped.
    advance(1.3);
    EXPECT_EQ(broadcasts(), 0);
    advance(0.15);
    EXPECT_EQ(broadcasts(), 1);

    advance(3.0);
    panel->processNewDataWith(900, 2);
    // Long enough for the badge to land and shake the machine once, but well before the landing at
    // about 2.4 s.
    advance(1.0);
    panel->destroy();  // the player leaves the machine mid-flight
    panel.reset();
    advance(3.0);
    EXPECT_EQ(broadcasts(), 1);
    EXPECT_EQ(raised(QuillmoorEvent::SHAKE_MACHINE), 1);
}

TEST_F(LeaderboardFeedbackTest, ClimbingOnePlaceCheersWithStarsAndNamesThePassedRival) {
    panel->entriesForUpdate = namedSlice(124);
    panel->processNewData();
    // The phrase shown is one of several, so the test asks the row for its candidates and checks
    // membership instead of a fixed text.
    const auto candidates = player().encouragementCandidates(1, "r124").phrases;
    const auto texts = player().encouragementTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(candidates.size(), 13u);
    EXPECT_NE(std::ranges::find(candidates, texts.front()), candidates.end()) << texts.front();
    advance(0.65);
    EXPECT_EQ(player().starsShown(), LeaderboardMovingUp::kStarCount);
    advance(2.0);
    EXPECT_EQ(player().starsShown(), 0);
    EXPECT_TRUE(player().encouragementTexts().empty());
}

TEST_F(LeaderboardFeedbackTest, AHigherAmountPopsOnThePlayersRowOnlyAndCountsOnEveryRow) {
    auto rows = namedSlice(125);
    for (auto& row : rows) {
        row.leaderboardTokens += 50000;  // everybody won; the order stays
    }
    panel->entriesForUpdate = rows;
    panel->processNewData();
    auto* rival = panel->list()->getLeaderboardItemAtRelativePosition(3);
    ASSERT_NE(rival, nullptr);
    advance(0.15);
    EXPECT_GT(player().amountScale(), 1.05f);
    EXPECT_FLOAT_EQ(rival->amountScale(), 1.0f);
    advance(1.0);
    EXPECT_FLOAT_EQ(player().amountScale(), 1.0f);
    // The player had 99,875 and the rival 99,876 before 50,000 was added to both, so each count
    // must end on its own total.
    EXPECT_EQ(player().amountText(), "149,875") << "the pop leaves the count running";
    EXPECT_EQ(rival->amountText(), "149,876");
}

TEST_F(LeaderboardFeedbackTest, EachEncouragementFadesOnItsOwnSchedule) {
    player().showMovingUp(3, {});
    // The second cheer starts at 1.0 s, while the first is still showing. The first ends at about
    // 1.58 s and the second at about 2.58 s, so the checks at 1.1, 1.65 and 2.65 s find two, one
    // and none.
    advance(1.0);
    player().showMovingUp(3, {});
    advance(0.1);
    EXPECT_EQ(player().encouragementTexts().size(), 2u);
    advance(0.55);  // the first has faded out at 4/3 + 0.25 s
    EXPECT_EQ(player().encouragementTexts().size(), 1u);
    advance(1.0);
    EXPECT_TRUE(player().encouragementTexts().empty());
}

TEST_F(LeaderboardFeedbackTest, ARowDestroyedBeforeItsStarsFallAddsNoneLater) {
    setRandomDraws({0.99});  // every star waits the longest delay
    player().showMovingUp(20, {});
    EXPECT_EQ(player().starsShown(), 0);
    // Keeps the row alive after the panel is gone; otherwise there would be nothing left to ask
    // whether a delayed star was still added.
    const auto row = std::static_pointer_cast<LeaderboardItem>(player().shared_from_this());
    panel->destroy();
    panel.reset();
    advance(3.0);
    EXPECT_EQ(row->starsShown(), 0);
}

}  // namespace
