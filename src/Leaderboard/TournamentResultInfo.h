#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

// A finished tournament of the player, from the lobby reply. The prize dialog marks it claimed.
struct TournamentResultInfo {
    // An entry of a lobby reply's `tournament_results` list.
    static TournamentResultInfo fromReply(const nlohmann::json& result);

    int tournamentId = 0;
    int machineId = 0;
    int rank = 0;
    int usersPlayed = 0;
    int tier = 0;  // 0: no prize; 1 to 4: the prize tier
    std::int64_t rewardAmount = 0;
    int secondsSinceEnd = 0;
    bool claimed = false;
};
