#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

// Where a rank stands among the four prize tiers, and what the panel's next-tier row and climb
// bar show for the player's rank. Plain figures; the panel and the list call it.
class TournamentStanding {
public:
    using RankCounts = std::array<std::int64_t, 4>;

    struct NextTier {
        int tier = 0;           // the tier the row names, 1 to 4
        std::int64_t rank = 0;  // the last rank that still belongs to it
        double progress = 0;    // 0 (empty) to 1 (full), never NaN
    };

    // Running sums of the four tier sizes; a size that is not a number reads as 0.
    static RankCounts rankCountsFrom(const std::array<nlohmann::json, 4>& tierSizes);
    // 1 plus the number of sums below the rank: 5 is a runner-up.
    static int tierForRank(const RankCounts& counts, std::int64_t rank);
    // Places to climb into the next better tier; 0 in tier 1.
    static std::int64_t spotsToNextTier(const RankCounts& counts, std::int64_t rank);
    static NextTier nextTierFor(const RankCounts& counts, std::int64_t rank, std::int64_t entryCount);
    // The share of the field at or above a finished rank, in whole percent rounded up: 7 of 100
    // is 7, 1 of 3 is 34. Counted in integers so a share that is a whole number never creeps up
    // by a rounding error. 0 without players; never outside 0 to 100.
    static int topShare(std::int64_t rank, std::int64_t usersPlayed);
    // The share of the field at or below it, the same way: last place is the bottom 1%, 51 of 100
    // the bottom 50%. A rank past the field counts as last place.
    static int bottomShare(std::int64_t rank, std::int64_t usersPlayed);
    // Seconds left cut toward zero, kept inside 64 bits whatever the real number (NaN reads as 0).
    static std::int64_t wholeSeconds(double seconds);
};
