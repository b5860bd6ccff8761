#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

// What the tournament panel and its countdown ask of the play state that owns them. The play
// state holds it; the panel, list and countdown hold it weakly and test a member before calling.
struct TournamentHost {
    std::function<std::int64_t()> tournamentId;  // 0 while no tournament runs
    std::function<std::array<nlohmann::json, 4>()> tierCounts;
    std::function<std::array<double, 4>()> tierPercentages;  // fractions of 1
    std::function<double()> secondsRemainingInTournament;    // negative once the end has passed
    std::function<void()> refreshLeaderboard;
    std::function<void()> showNotificationRefresh;
    std::function<void()> tournamentEndSequence;
};
