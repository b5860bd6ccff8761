#include "DailyBonusInfo.h"

#include "ReplyReader.h"

DailyBonusInfo DailyBonusInfo::figuresFromReply(const nlohmann::json& dailyBonus) {
    const ReplyReader reply(dailyBonus);
    DailyBonusInfo info;
    info.coinsToday = reply.integer("coins_today");
    info.coinsTomorrow = reply.integer("coins_tomorrow");
    info.coinsPerFriend = reply.integer("coins_per_friend");
    info.friendCount = static_cast<int>(reply.integer("friend_count"));
    info.dayCount = static_cast<int>(reply.integer("day_count"));
    info.friendMax = static_cast<int>(reply.integer("friend_max"));
    return info;
}
