#pragma once

#include <cstdint>
#include <optional>

#include "MinigameInfo.h"

// The daily bonus: the wheel it offers (from the lobby reply) and, after the wheel was spun, the
// figures of the daily-spin reply.
struct DailyBonusInfo : MinigameInfo {
    explicit DailyBonusInfo(const std::optional<MinigameInfo>& minigameInfo = std::nullopt)
        : MinigameInfo(minigameInfo.value_or(MinigameInfo())) {}

    // The six figures of a daily-spin reply's `daily_bonus` object, without a minigame.
    static DailyBonusInfo figuresFromReply(const nlohmann::json& dailyBonus);

    std::int64_t coinsToday = 0;
    std::int64_t coinsTomorrow = 0;
    int friendCount = 0;
    int dayCount = 0;
    std::int64_t coinsPerFriend = 0;
    int friendMax = 0;
};
