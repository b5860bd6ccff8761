/*
 * Reads the six daily-spin figures into a fresh info whose minigame part keeps its defaults; the
 * three coin amounts go into 64-bit fields and the three counts into int.
 */
#include "DailyBonusInfo.h"

#include "ReplyReader.h"

DailyBonusInfo DailyBonusInfo::figuresFromReply(const nlohmann::json& dailyBonus) {
    const ReplyReader reply(dailyBonus);
    DailyBonusInfo info;
    info.coinsToday = reply.integer("coins_today");
    info.coinsTomorrow = reply.integer("coins_tomorrow");
    info.coinsPerFriend = reply.integer("coins_per_friend");
    info.friendCount = reply.integer<int>("friend_count");
    info.dayCount = reply.integer<int>("day_count");
    info.friendMax = reply.integer<int>("friend_max");
    return info;
}
