#include "Leaderboard/TournamentResultInfo.h"

#include "ReplyReader.h"

TournamentResultInfo TournamentResultInfo::fromReply(const nlohmann::json& result) {
    const ReplyReader reply(result);
    TournamentResultInfo info;
    info.rank = static_cast<int>(reply.integer("rank"));
    info.tier = static_cast<int>(reply.integer("tier"));
    info.rewardAmount = reply.integer("reward_amount");
    info.machineId = static_cast<int>(reply.integer("machine_id"));
    info.tournamentId = static_cast<int>(reply.integer("tournament_id"));
    info.usersPlayed = static_cast<int>(reply.integer("users_played"));
    info.secondsSinceEnd = static_cast<int>(reply.integer("seconds_since_end"));
    info.claimed = reply.flag("claimed");
    return info;
}
