#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One row of a tournament leaderboard. The leaderboard also builds filler rows (ids " ") and
// flips both flags itself.
struct LeaderboardEntryData {
    LeaderboardEntryData(std::optional<std::string> playerId, std::optional<std::string> facebookUserId,
                         std::optional<std::string> name, int rank, std::int64_t tokens);

    // An element of a reply's `ranks` list.
    static LeaderboardEntryData fromReply(const nlohmann::json& row);
    // A row standing for a player the list does not know: ids " ", never the player's own.
    static LeaderboardEntryData simulated(int rank, std::int64_t tokens, std::string name);

    std::optional<std::string> playerId;
    std::optional<std::string> facebookUserId;  // a text: long social ids do not survive a double
    std::optional<std::string> playerName;      // none when the server's row has no name
    int leaderboardRank;
    std::int64_t leaderboardTokens;  // credits won in the tournament
    bool hasBeenUpdated = true;
    bool isDummy = false;
};
