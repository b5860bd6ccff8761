/*
 * Provides a leaderboard panel with a fake host for tests. The constructor fills the host's
 * callbacks with lambdas that read this fixture's fields or raise its counters, startTournament
 * fixes the end time and stages a styled panel, and ticks moves the clock. Because the lambdas
 * look at the fields when called, a test can change them while the panel runs. sliceAround
 * supplies standings to feed to the panel.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameHelpers.h"
#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/TournamentHost.h"
#include "UserInfo.h"
#include "engine/runtime/Clock.h"
#include "support/GameTest.h"

// The panel against a stand-in play state that counts what the panel asks of it.
struct LeaderboardPanelWorld : GameTest {
    LeaderboardPanelWorld() {
        host->tournamentId = [this] { return tournamentId; };
        host->tierCounts = [] { return std::array<nlohmann::json, 4>{10, 40, 150, 300}; };
        host->tierPercentages = [] { return std::array<double, 4>{0.01, 0.05, 0.2, 0.5}; };
        // Worked out afresh at each call from the clock and the end, so the result falls as time
        // advances and turns negative past the end.
        host->secondsRemainingInTournament = [this] {
            return GameHelpers::SecondsBetweenDates(clock->wallTime(), end);
        };
        host->refreshLeaderboard = [this] { ++refreshes; };
        host->showNotificationRefresh = [this] { ++stillHere; };
        host->tournamentEndSequence = [this] { ++endSequences; };
    }
    ~LeaderboardPanelWorld() override {
        // A test may never build a panel, or may have destroyed and reset it already.
        if (panel) {
            panel->destroy();
        }
    }

    void startTournament(std::int64_t seconds) {
        // The end is set before the panel exists, so the panel cannot read an older one. A caller
        // starting a second tournament destroys the earlier panel first.
        end = engine::Clock::wallTimeAfter(clock->wallTime(), seconds);
        panel = LeaderboardManager::create(host);
        panel->setStyle();
        stage->addChild(panel);
    }

    // Ticks of the one-second chains, each exactly a second apart.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            advance(1.0);
        }
    }

    std::shared_ptr<TournamentHost> host = std::make_shared<TournamentHost>();
    std::shared_ptr<LeaderboardManager> panel;
    engine::Clock::WallTime end{};
    std::int64_t tournamentId = 7;
    int refreshes = 0;
    int stillHere = 0;
    int endSequences = 0;
};

// Seven rows from three above the player to three below, tokens falling with the rank.
inline std::vector<LeaderboardEntryData> sliceAround(int playerRank) {
    const std::string me = UserInfo::getInstance().playerId().value_or("");
    std::vector<LeaderboardEntryData> rows;
    // Rank 125 gives ranks 122 to 128 with tokens from 99,878 down to 99,872. Ranks below 4 would
    // produce rows at zero or less.
    for (int rank = playerRank - 3; rank <= playerRank + 3; ++rank) {
        rows.emplace_back(rank == playerRank ? me : "p" + std::to_string(rank), "0", "n", rank,
                          100000 - rank);
    }
    return rows;
}
