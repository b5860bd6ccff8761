#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

// A finished tournament of the player, from the lobby reply. The prize dialog marks it claimed.
struct TournamentResultInfo {
    // An entry of a lobby reply's `tournament_results` list; none when an id is out of range.
    static std::optional<TournamentResultInfo> fromReply(const nlohmann::json& result);

    std::int64_t tournamentId = 0;
    std::int64_t machineId = 0;
    int rank = 0;
    int usersPlayed = 0;
    int tier = 0;  // 0: no prize; 1 to 4: the prize tier
    std::int64_t rewardAmount = 0;
    int secondsSinceEnd = 0;
    bool claimed = false;
};
