#include <gtest/gtest.h>

#include "Leaderboard/TournamentRun.h"
#include "support/GameTest.h"

namespace {

struct TournamentRunTest : GameTest {};

// The countdown at 0 and a spin's 1002 both end tournament 7: "Tourney Over!" comes once.
TEST_F(TournamentRunTest, TheCountdownAndA1002EndTheTournamentOnce) {
    std::int64_t tournamentId = 7;
    int tournamentsSet = 0;
    int refreshChecks = 0;
    TournamentRun::Owner owner;
    owner.tournamentId = [&] { return tournamentId; };
    owner.setTournament = [&](std::int64_t id, std::int64_t) {
        tournamentId = id;
        ++tournamentsSet;
    };
    owner.secondsRemainingInTournament = [] { return 0.0; };
    owner.tierPercentages = [] { return std::array<double, 4>{}; };
    owner.tierCounts = [] { return std::array<nlohmann::json, 4>{}; };
    owner.setTierCounts = [](const std::array<nlohmann::json, 4>&) {};
    owner.refreshAllowed = [&] {
        ++refreshChecks;
        return false;  // no reels: nothing goes to the server
    };
    owner.rebuildPanel = [] { return std::shared_ptr<LeaderboardManager>(); };
    TournamentRun run(std::move(owner));
    run.tournamentEndSequence();
    advance(1.0);
    run.tournamentEndSequence();
    EXPECT_EQ(refreshChecks, 1);  // the final standings, asked 0.8 s after the end
    advance(2.0);
    EXPECT_EQ(tournamentsSet, 1);
    EXPECT_EQ(tournamentId, 0);
    run.tournamentEndSequence();  // no tournament runs: nothing to end
    advance(3.0);
    EXPECT_EQ(tournamentsSet, 1);
    EXPECT_EQ(refreshChecks, 1);
}

}  // namespace
