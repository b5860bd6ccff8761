#include "Leaderboard/LeaderboardEntryData.h"

#include "ReplyReading.h"

LeaderboardEntryData::LeaderboardEntryData(std::optional<std::string> playerId,
                                           std::optional<std::string> facebookUserId,
                                           std::optional<std::string> name, int rank, std::int64_t tokens)
    : playerId(std::move(playerId)),
      facebookUserId(std::move(facebookUserId)),
      playerName(std::move(name)),
      leaderboardRank(rank),
      leaderboardTokens(tokens) {}

LeaderboardEntryData LeaderboardEntryData::fromReply(const nlohmann::json& row) {
    using R = ReplyReading;
    return LeaderboardEntryData(R::textOrNone(row, "id"), R::textOrNone(row, "fbid"),
                                R::textOrNone(row, "name"), static_cast<int>(R::integer(row, "global_rank")),
                                R::integer(row, "total_tokens_won"));
}
