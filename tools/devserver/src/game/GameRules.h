#pragma once

#include <cstdint>

// The amounts and intervals of the development server's game.
namespace devserver::rules {

inline constexpr std::int64_t kStartingCredits = 25000;
inline constexpr std::int64_t kCreditBonusIntervalSeconds = 600;
inline constexpr std::int64_t kCreditBonusBase = 500;
inline constexpr std::int64_t kCreditBonusPerLevel = 50;
inline constexpr std::int64_t kLimitedBonusCredits = 2500;
inline constexpr std::int64_t kLimitedBonusWindowSeconds = 2 * 3600;
inline constexpr std::int64_t kLimitedBonusPauseSeconds = 22 * 3600;
// What the game's rating offer promises in its fixed text; the server pays just that.
inline constexpr std::int64_t kRateRewardCredits = 250;
inline constexpr std::int64_t kGiftCredits = 500;
inline constexpr std::int64_t kExperiencePerLevel = 1000;  // level L needs L × this within the level
inline constexpr std::int64_t kLevelUpCreditsPerLevel = 250;
inline constexpr std::int64_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kSaleCycleSeconds = 3 * kSecondsPerDay;
inline constexpr std::int64_t kSaleWindowSeconds = kSecondsPerDay;
inline constexpr int kRivalsPerTournament = 19;
inline constexpr int kLeaderboardRefreshSeconds = 30;
// The rows around the player that a leaderboard reply carries: the panel shows three above the
// player and three below (the top seven while the player stands in the top four).
inline constexpr std::int64_t kLeaderboardRowsAbovePlayer = 3;
inline constexpr std::int64_t kLeaderboardRowsBelowPlayer = 3;
inline constexpr int kTournamentResultDays = 3;
inline constexpr int kCoinsPerFriend = 100;
inline constexpr int kFriendMax = 50;
inline constexpr int kMaxLines = 9;
inline constexpr std::int64_t kDayBonusStep = 100;
inline constexpr std::int64_t kDayBonusLongestStreak = 7;

// What the daily bonus pays for the day of a streak (1 the first day), beside the wheel's prize.
constexpr std::int64_t dailyDayBonus(std::int64_t day) {
    return kDayBonusStep * ((day < kDayBonusLongestStreak ? day : kDayBonusLongestStreak) + 1);
}

// Top shares of the field that reach each prize tier, tier 1 first.
inline constexpr double kTierTopShares[4] = {0.05, 0.15, 0.30, 0.50};

}  // namespace devserver::rules
