#include "DailyBonusInfo.h"

#include "ReplyReading.h"

DailyBonusInfo DailyBonusInfo::figuresFromReply(const nlohmann::json& dailyBonus) {
    using R = ReplyReading;
    DailyBonusInfo info;
    info.coinsToday = R::integer(dailyBonus, "coins_today");
    info.coinsTomorrow = R::integer(dailyBonus, "coins_tomorrow");
    info.coinsPerFriend = R::integer(dailyBonus, "coins_per_friend");
    info.friendCount = static_cast<int>(R::integer(dailyBonus, "friend_count"));
    info.dayCount = static_cast<int>(R::integer(dailyBonus, "day_count"));
    info.friendMax = static_cast<int>(R::integer(dailyBonus, "friend_max"));
    return info;
}
