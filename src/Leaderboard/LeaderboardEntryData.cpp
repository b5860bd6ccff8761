#include "Leaderboard/LeaderboardEntryData.h"

#include "ReplyReader.h"

LeaderboardEntryData::LeaderboardEntryData(std::optional<std::string> playerId,
                                           std::optional<std::string> facebookUserId,
                                           std::optional<std::string> name, int rank, std::int64_t tokens)
    : playerId(std::move(playerId)),
      facebookUserId(std::move(facebookUserId)),
      playerName(std::move(name)),
      leaderboardRank(rank),
      leaderboardTokens(tokens) {}

namespace {

// Ids are texts end to end: a 17-digit social id sent as a bare JSON number keeps its exact
// digits instead of going through a double.
std::optional<std::string> idText(const ReplyReader& reply, std::string_view key) {
    const auto* value = reply.find(key);
    if (value != nullptr && value->is_number_integer()) {
        return value->dump();
    }
    return reply.textOrNone(key);
}

}  // namespace

LeaderboardEntryData LeaderboardEntryData::fromReply(const nlohmann::json& row) {
    const ReplyReader reply(row);
    return LeaderboardEntryData(idText(reply, "id"), idText(reply, "fbid"), reply.textOrNone("name"),
                                reply.integer<int>("global_rank"), reply.integer("total_tokens_won"));
}

LeaderboardEntryData LeaderboardEntryData::simulated(int rank, std::int64_t tokens, std::string name) {
    LeaderboardEntryData data(" ", " ", std::move(name), rank, tokens);
    data.isDummy = true;
    return data;
}
