/*
 * Drives a leaderboard panel through simulated seconds and checks its refresh requests, idle
 * notice, end sequence, filled rows and notices. Most tests start a tournament through the
 * fixture, move the clock and compare the counters that the host's callbacks raise. Starting the
 * timer runs a tick at once, so a count of ticks since the start is one ahead of the seconds
 * advanced. The notices are also tested directly, by calling their hit handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameHelpers.h"
#include "Leaderboard/CountdownTimer.h"
#include "Leaderboard/LeaderboardItem.h"
#include "Leaderboard/LeaderboardItemList.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/LeaderboardNotices.h"
#include "Leaderboard/LeaderboardNotification.h"
#include "Leaderboard/TournamentHost.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Clock.h"
#include "scene/Leaderboard/LeaderboardPanelWorld.h"
#include "support/Contrast.h"

namespace {

struct LeaderboardPanelTest : LeaderboardPanelWorld {};

// The caption and the countdown are white on the machine's first colour: a light one darkens.
TEST_F(LeaderboardPanelTest, TheWhiteCaptionsReadOnTheFaceWhateverTheMachinesColour) {
    for (const char* first : {"C0392B", "F39C12", "FDCB6E", "B2BEC3", "FAB1A0"}) {
        SCOPED_TRACE(first);
        SlotMachineSingleton::getInstance().setMachineColors({first, "222222", "333333", "444444", "555555"});
        startTournament(600);
        // The face is expected as the panel's first child; the assert below stops the test before
        // a failed cast is dereferenced.
        const auto* face = dynamic_cast<const engine::Quad*>(panel->childAt(0).get());
        ASSERT_NE(face, nullptr);
        EXPECT_GE(contrast_check::contrast(face->color(), 0xFFFFFF), 4.5);
        // The next round overwrites the pointer, so this panel has to be destroyed here. The reset
        // then keeps the fixture's destructor from destroying the last one a second time.
        panel->destroy();
        panel.reset();
    }
}

TEST_F(LeaderboardPanelTest, TheSixthTickAfterARestartAsksForARefresh) {
    startTournament(3600);
    panel->startTimer();  // runs a tick at once; the count starts there
    // Five ticks after the start stay quiet and the sixth asks. That request begins a new count,
    // so six more ticks pass before the second one.
    ticks(5);
    EXPECT_EQ(refreshes, 0);
    ticks(1);
    EXPECT_EQ(refreshes, 1);
    // A failed refresh leaves nothing to restart the count: the next one follows an interval later.
    ticks(5);
    EXPECT_EQ(refreshes, 1);
    ticks(1);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(LeaderboardPanelTest, AfterThreeHundredTicksWithoutASpinTheNoticeIsAskedFor) {
    startTournament(3600);
    panel->refreshInterval = 100000;  // no refreshes in the way
    panel->startTimer();
    // The tick run by startTimer counts as the first second, so 299 more reach exactly 300.
    EXPECT_EQ(panel->secondsSinceSpin, 1);
    ticks(299);
    EXPECT_EQ(panel->secondsSinceSpin, 300);
    EXPECT_EQ(stillHere, 0);  // exactly 300 does nothing
    ticks(1);
    EXPECT_EQ(stillHere, 1);
    ticks(2);
    EXPECT_EQ(stillHere, 3);  // asked every tick; the play state keeps it one notice
    // By now 302 ticks have passed without a refresh, far beyond an interval of 5, so the first
    // tick after the idle count returns to 0 asks at once.
    panel->refreshInterval = 5;
    panel->secondsSinceSpin = 0;  // "Update"
    ticks(1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LeaderboardPanelTest, PastTheEndTheTickStillAsks) {
    startTournament(2);
    panel->startTimer();
    // Requests fall on the sixth and twelfth tick, so looking after 7 and after 14 finds one and
    // two. Only the first two ticks lie within the tournament's time.
    ticks(7);
    EXPECT_EQ(refreshes, 1);
    ticks(7);
    EXPECT_EQ(refreshes, 2);  // the seconds left went negative and the difference still grew
}

TEST_F(LeaderboardPanelTest, TimeUpRunsTheEndSequenceOnceAlsoAfterARestart) {
    startTournament(3);
    panel->startTimer();
    EXPECT_EQ(panel->countdown()->timeText(), "Rewards in: 00:03");
    ticks(3);
    EXPECT_EQ(panel->countdown()->timeText(), "Rewards in: 00:00");
    EXPECT_TRUE(panel->countdown()->timeUp());
    EXPECT_EQ(endSequences, 1);
    // A minigame ending in the two seconds before "Tourney Over!" restarts the timers.
    panel->startTimer();
    // These ticks run past the end: the text must stay at 00:00 instead of going negative, and the
    // end sequence must not run again.
    ticks(3);
    EXPECT_TRUE(panel->countdown()->timeUp());
    EXPECT_EQ(endSequences, 1);
    EXPECT_EQ(panel->countdown()->timeText(), "Rewards in: 00:00");
}

TEST_F(LeaderboardPanelTest, ACountdownOfFractionalSecondsIsCut) {
    // The panel is built by hand so that a hundredth of a second can pass between fixing the end
    // and the first tick. The 59.99 seconds left are cut to 59, not rounded up to a minute.
    end = engine::Clock::wallTimeAfter(clock->wallTime(), 60);
    advance(0.01);
    panel = LeaderboardManager::create(host);
    panel->setStyle();
    panel->startTimer();
    EXPECT_EQ(panel->countdown()->timeText(), "Rewards in: 00:59");
}

TEST_F(LeaderboardPanelTest, ProcessingFillsTheRowsTheNextTierRowAndTheBar) {
    startTournament(3600);
    panel->entryCount = 1000;
    panel->winnerTiers = {100000, 25000, 5000, 1000};
    // The host's tier sizes 10, 40, 150 and 300 add up to last ranks 10, 50, 200 and 500. Rank 125
    // lies between 51 and 200, which is tier 3, so the next-tier row shows tier 2: last rank 50
    // and the second winner amount, 25,000.
    panel->entriesForUpdate = sliceAround(125);
    panel->processNewDataWith(0, 0);
    EXPECT_TRUE(panel->timerRunning());
    ASSERT_NE(panel->list()->playerItem(), nullptr);
    EXPECT_EQ(panel->list()->playerItem()->rankText(), "#125");
    EXPECT_EQ(panel->list()->playerItem()->currentTier(), 3);
    EXPECT_EQ(panel->carrot()->titleText(), "Gold");
    EXPECT_EQ(panel->carrot()->rankText(), "#50");
    EXPECT_EQ(panel->carrot()->percentageText(), "Top 5%");
    EXPECT_EQ(panel->carrot()->amountText(), "25,000");
    advance(1.1);
    EXPECT_FLOAT_EQ(panel->progressShown(), 0.5f);  // (200 - 125) / (200 - 50)
    // Counting on the next update: rank and amount run from the old figures to the new.
    advance(1.0);
    // Rank 30 lies between 11 and 50, so the row above turns to tier 1 with last rank 10. Half a
    // second in, its figure must match neither end of the count from 50 to 10.
    panel->entriesForUpdate = sliceAround(30);
    panel->processNewDataWith(0, 0);
    advance(0.5);
    EXPECT_NE(panel->carrot()->rankText(), "#50");
    EXPECT_NE(panel->carrot()->rankText(), "#10");
    advance(1.0);
    EXPECT_EQ(panel->carrot()->rankText(), "#10");
    EXPECT_EQ(panel->carrot()->titleText(), "Platinum");
    EXPECT_EQ(panel->list()->playerItem()->rankText(), "#30");
}

TEST_F(LeaderboardPanelTest, WithoutATournamentProcessingChangesNothing) {
    startTournament(3600);
    // The host's callback reads this field at each call, so clearing it after the panel is built
    // takes effect at once; 0 means that no tournament runs.
    tournamentId = 0;
    panel->entriesForUpdate = sliceAround(20);
    panel->processNewData();
    EXPECT_EQ(panel->list()->playerItem(), nullptr);
    EXPECT_FALSE(panel->timerRunning());
    panel->startTimer();
    EXPECT_FALSE(panel->timerRunning());
}

TEST_F(LeaderboardPanelTest, ANoticesButtonActsOnceAndAFadingNoticeTakesNoTaps) {
    startTournament(3600);
    LeaderboardNotices notices;
    int answers = 0;
    notices.show(LeaderboardNotification::NOTIFICATION_TOURNEY_OVER, *panel, [&] { ++answers; });
    // Showing a type that is already up must be ignored: had this handler been taken, the answers
    // would rise by 100 instead of 1.
    notices.show(LeaderboardNotification::NOTIFICATION_TOURNEY_OVER, *panel, [&] { answers += 100; });
    auto* notice = notices.shown(LeaderboardNotification::NOTIFICATION_TOURNEY_OVER);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->titleText(), "Tourney Over!");
    advance(0.4);
    // Calling onHit directly bypasses the touchable flag, so the notice itself has to ignore the
    // second hit.
    notice->onHit();
    notice->onHit();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(notice->touchable());
    notices.remove(LeaderboardNotification::NOTIFICATION_TOURNEY_OVER);
    // A removed notice stops counting as shown at once, before any time passes for its fade.
    EXPECT_FALSE(notices.isShown(LeaderboardNotification::NOTIFICATION_TOURNEY_OVER));
    advance(0.4);
    notices.removeAll();
}

TEST_F(LeaderboardPanelTest, AnyOtherTypeBuildsTheStillHereNotice) {
    for (const char* type : {"NOTIFICATION_REFRESH", "anything"}) {
        const auto notice = LeaderboardNotification::create(type);
        EXPECT_EQ(notice->titleText(), "Still Here?");
        notice->onHit();  // no play state set: nothing happens
        // A hit that nobody answers must not start the close, so the notice is still there to be
        // destroyed by hand.
        EXPECT_FALSE(notice->isClosing());
        notice->destroy();
    }
}

}  // namespace
