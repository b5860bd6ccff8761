#include "Leaderboard/TournamentResultInfo.h"

#include "ReplyReading.h"

TournamentResultInfo TournamentResultInfo::fromReply(const nlohmann::json& result) {
    using R = ReplyReading;
    TournamentResultInfo info;
    info.rank = static_cast<int>(R::integer(result, "rank"));
    info.tier = static_cast<int>(R::integer(result, "tier"));
    info.rewardAmount = R::integer(result, "reward_amount");
    info.machineId = static_cast<int>(R::integer(result, "machine_id"));
    info.tournamentId = static_cast<int>(R::integer(result, "tournament_id"));
    info.usersPlayed = static_cast<int>(R::integer(result, "users_played"));
    info.secondsSinceEnd = static_cast<int>(R::integer(result, "seconds_since_end"));
    info.claimed = R::flag(result, "claimed");
    return info;
}
