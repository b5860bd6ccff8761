#include <gtest/gtest.h>

#include <optional>

#include "GameHelpers.h"
#include "Leaderboard/CountdownTimer.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/LeaderboardNotification.h"
#include "Leaderboard/TournamentRun.h"
#include "engine/runtime/Clock.h"
#include "support/GameTest.h"

namespace {

using json = nlohmann::json;
using Notice = LeaderboardNotification;

// The play state's side against the fake server: a panel on the stage, a tournament whose end
// lies on the world's wall clock, and the play state's answers counted.
struct TournamentRunTest : GameTest {
    TournamentRunTest() {
        TournamentRun::Owner owner;
        owner.tournamentId = [this] { return tournamentId; };
        owner.setTournament = [this](std::int64_t id, std::int64_t seconds) {
            tournamentId = id;
            end = engine::Clock::wallTimeAfter(clock->wallTime(), seconds);
            if (id != 0) {
                started.push_back(id);
            }
        };
        owner.secondsRemainingInTournament = [this] {
            return GameHelpers::SecondsBetweenDates(clock->wallTime(), end);
        };
        owner.tierPercentages = [] { return std::array<double, 4>{0.01, 0.05, 0.2, 0.5}; };
        owner.tierCounts = [this] { return tierCounts; };
        owner.setTierCounts = [this](const std::array<json, 4>& counts) { tierCounts = counts; };
        owner.refreshAllowed = [this] { return refreshAllowed; };
        owner.rebuildPanel = [this] {
            ++rebuilds;
            panel->destroy();
            panel = LeaderboardManager::create(run->host());
            panel->setStyle();
            stage->addChild(panel);
            return panel;
        };
        run.emplace(std::move(owner));
        panel = LeaderboardManager::create(run->host());
        panel->setStyle();
        stage->addChild(panel);
        run->setPanel(panel);
    }
    ~TournamentRunTest() override {
        run->destroy();
        panel->destroy();
    }

    // A refresh reply as the server words it; a field given as null is left out.
    static std::string refreshReply(std::int64_t id, json seconds, json interval) {
        json reply = {{"tiers", {{"t1_size", 10}, {"t2_size", 30}, {"t3_size", 110}, {"t4_size", 150}}},
                      {"ranks", json::array()},
                      {"leaderboard_count", 400},
                      {"tournament_id", id}};
        if (!seconds.is_null()) {
            reply["tournament_seconds"] = seconds;
        }
        if (!interval.is_null()) {
            reply["leaderboard_refresh_interval"] = interval;
        }
        return signedReply(reply);
    }

    std::optional<std::string> lastRefreshAskedFor() const {
        for (auto request = http.requests().rbegin(); request != http.requests().rend(); ++request) {
            if (request->field("command") == "REFRESH_LEADERBOARD") {
                return request->field("tournament_id");
            }
        }
        return std::nullopt;
    }

    void answerRefresh(const std::string& body) {
        ASSERT_TRUE(http.respondTo("REFRESH_LEADERBOARD", body));
        advance(0);
    }

    // Tournament 7 ends: the final standings are asked for, then "Tourney Over!" comes up.
    void endTournament() {
        run->tournamentEndSequence();
        advance(TournamentRun::kTourneyOverDelay + 0.1);
    }

    std::int64_t tournamentId = 7;
    engine::Clock::WallTime end = engine::Clock::wallTimeAfter(clock->wallTime(), 600);
    std::array<json, 4> tierCounts{10, 30, 110, 150};
    bool refreshAllowed = true;
    std::vector<std::int64_t> started;
    int rebuilds = 0;
    std::optional<TournamentRun> run;
    std::shared_ptr<LeaderboardManager> panel;
};

// The countdown at 0 and a spin's 1002 both end tournament 7: "Tourney Over!" comes once.
TEST_F(TournamentRunTest, TheCountdownAndA1002EndTheTournamentOnce) {
    int refreshChecks = 0;
    refreshAllowed = false;  // no reels: nothing goes to the server
    TournamentRun::Owner owner;
    owner.tournamentId = [&] { return tournamentId; };
    owner.setTournament = [&](std::int64_t id, std::int64_t) {
        tournamentId = id;
        started.push_back(id);
    };
    owner.secondsRemainingInTournament = [] { return 0.0; };
    owner.tierPercentages = [] { return std::array<double, 4>{}; };
    owner.tierCounts = [] { return std::array<json, 4>{}; };
    owner.setTierCounts = [](const std::array<json, 4>&) {};
    owner.refreshAllowed = [&] {
        ++refreshChecks;
        return false;
    };
    owner.rebuildPanel = [] { return std::shared_ptr<LeaderboardManager>(); };
    TournamentRun ending(std::move(owner));
    ending.tournamentEndSequence();
    advance(1.0);
    ending.tournamentEndSequence();
    EXPECT_EQ(refreshChecks, 1);  // the final standings, asked 0.8 s after the end
    advance(2.0);
    EXPECT_EQ(started, std::vector<std::int64_t>{0});
    EXPECT_EQ(tournamentId, 0);
    ending.tournamentEndSequence();  // no tournament runs: nothing to end
    advance(3.0);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(refreshChecks, 1);
}

TEST_F(TournamentRunTest, AReplyWithoutAUsableIntervalKeepsThePreviousOne) {
    struct Case {
        json interval;
        std::int64_t kept;
    };
    // Absent, zero, negative and text read below 1; the panel keeps asking at the old pace.
    const Case cases[] = {{12, 12}, {nullptr, 12}, {0, 12}, {-3, 12}, {"fast", 12}, {7, 7}};
    for (const Case& c : cases) {
        run->refreshLeaderboard();
        answerRefresh(refreshReply(7, 500, c.interval));
        EXPECT_EQ(panel->refreshInterval, c.kept) << c.interval.dump();
    }
    EXPECT_EQ(tierCounts[1], 30) << "the reply's tier sizes were taken";
}

// The final standings arrive once "Tourney Over!" has set the tournament to 0: they end the old
// tournament's story and start nothing, whatever time they name.
TEST_F(TournamentRunTest, TheFinalStandingsOfTheEndedTournamentStartNothing) {
    std::int64_t id = 7;
    for (const json& seconds : {json(600), json(0), json(nullptr)}) {
        tournamentId = id;
        endTournament();
        ASSERT_EQ(lastRefreshAskedFor(), std::to_string(id));
        ASSERT_EQ(tournamentId, 0);
        answerRefresh(refreshReply(id, seconds, 5));
        id += 10;
        EXPECT_TRUE(started.empty()) << seconds.dump();
        EXPECT_EQ(rebuilds, 0);
        EXPECT_FALSE(panel->timerRunning());
    }
}

TEST_F(TournamentRunTest, NextStartsOnlyAFreshTournamentWithTimeLeft) {
    endTournament();
    answerRefresh(refreshReply(7, 600, 5));  // the final standings
    struct Case {
        std::int64_t id;
        json seconds;
        bool starts;
    };
    const Case cases[] = {
        {7, 600, false}, {8, 0, false}, {8, -20, false}, {8, nullptr, false}, {8, 400, true}};
    for (const Case& c : cases) {
        // A reply that started nothing puts the notice back, so the player can try again.
        auto* notice = run->notices().shown(Notice::NOTIFICATION_TOURNEY_OVER);
        ASSERT_NE(notice, nullptr) << "before " << c.id << " " << c.seconds.dump();
        notice->onHit();
        EXPECT_EQ(lastRefreshAskedFor(), "0") << "\"Next!\" asks at once, for no tournament";
        answerRefresh(refreshReply(c.id, c.seconds, 5));
        EXPECT_EQ(!started.empty(), c.starts) << c.id << " " << c.seconds.dump();
    }
    EXPECT_EQ(started, std::vector<std::int64_t>{8});
    EXPECT_EQ(tournamentId, 8);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(panel->timerRunning());
    advance(1.0);
    EXPECT_FALSE(panel->countdown()->timeUp()) << "the new countdown counts from the full time";
    EXPECT_EQ(panel->countdown()->timeText(), "Rewards in: 06:39");
    EXPECT_EQ(run->notices().shown(Notice::NOTIFICATION_TOURNEY_OVER), nullptr);
}

TEST_F(TournamentRunTest, AFailedNextPutsTheNoticeBack) {
    endTournament();
    answerRefresh(refreshReply(7, 600, 5));  // the final standings
    run->notices().shown(Notice::NOTIFICATION_TOURNEY_OVER)->onHit();
    ASSERT_EQ(run->notices().shown(Notice::NOTIFICATION_TOURNEY_OVER), nullptr);
    ASSERT_TRUE(http.failTo("REFRESH_LEADERBOARD", engine::HttpError{}));
    advance(0);
    EXPECT_NE(run->notices().shown(Notice::NOTIFICATION_TOURNEY_OVER), nullptr);
    EXPECT_TRUE(started.empty());
}

TEST_F(TournamentRunTest, TheMachineSlidingBackRestartsTheTickAndRefreshesHalfASecondLater) {
    panel->startTimer();
    run->machineSlidOut();
    EXPECT_FALSE(panel->timerRunning());
    const auto asked = http.requests().size();
    run->machineSlidBack();
    EXPECT_TRUE(panel->timerRunning());
    advance(TournamentRun::kRefreshAfterMinigame - 0.05);
    EXPECT_EQ(http.requests().size(), asked);
    advance(0.1);
    EXPECT_EQ(lastRefreshAskedFor(), "7");

    // With no tournament running the slide back asks for nothing.
    tournamentId = 0;
    const auto before = http.requests().size();
    run->machineSlidBack();
    advance(1.0);
    EXPECT_EQ(http.requests().size(), before);
}

}  // namespace
