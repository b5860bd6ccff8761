/*
 * Turns one entry of the lobby reply into a result, and gives none when either id is refused.
 */
#include "Leaderboard/TournamentResultInfo.h"

#include "ReplyReader.h"

std::optional<TournamentResultInfo> TournamentResultInfo::fromReply(const nlohmann::json& result) {
    const ReplyReader reply(result);
    const auto machineId = reply.idOrSkip("machine_id", "tournament result");
    // The second id is read only once the first was accepted, so the single test below covers both
    // and `*machineId` has a value.
    const auto tournamentId = machineId ? reply.idOrSkip("tournament_id", "tournament result") : std::nullopt;
    if (!tournamentId) {
        return std::nullopt;
    }
    TournamentResultInfo info;
    info.rank = reply.integer<int>("rank");
    info.tier = reply.integer<int>("tier");
    info.rewardAmount = reply.integer("reward_amount");
    info.machineId = *machineId;
    info.tournamentId = *tournamentId;
    info.usersPlayed = reply.integer<int>("users_played");
    info.secondsSinceEnd = reply.integer<int>("seconds_since_end");
    info.claimed = reply.flag("claimed");
    return info;
}
