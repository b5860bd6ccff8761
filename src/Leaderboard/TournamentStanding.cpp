/*
 * Turns tier sizes, ranks and field sizes into the plain figures the panel shows. The tier sizes
 * first become running sums, each sum being the last rank of its tier, and the tier, spots and
 * next-tier answers are all worked out from those sums. The two shares skip them and go through
 * one integer round-up helper. Nothing is kept between calls, so the caller holds the sums and
 * passes them in.
 */
#include "Leaderboard/TournamentStanding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A real number is clamped to ±1e15 before the cast, because casting a double too large for 64
// bits is undefined; 2.9 gives 2. Text, null and other kinds give 0.
std::int64_t sizeOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        return static_cast<std::int64_t>(std::trunc(std::clamp(value.get<double>(), -1.0e15, 1.0e15)));
    }
    return 0;
}

// Reals, so a field no larger than the tier's last rank never divides by zero.
double climbed(std::int64_t top, std::int64_t rank, std::int64_t bottom) {
    // `top` is the worst rank of the stretch and `bottom` the goal, so progress grows as the rank
    // falls: from 50 down to 10, rank 30 has climbed 20 of 40, which is 0.5.
    const double span = static_cast<double>(top) - static_cast<double>(bottom);
    if (span <= 0) {
        return 0;
    }
    return std::clamp((static_cast<double>(top) - static_cast<double>(rank)) / span, 0.0, 1.0);
}

// ceil(100 × part / whole) for 0 <= part <= whole, whole > 0.
int percentUp(std::int64_t part, std::int64_t whole) {
    // Adding whole - 1 before the division rounds up without touching exact shares: 2 of 3 is (200
    // + 2) / 3 = 67, 7 of 100 is (700 + 99) / 100 = 7.
    return static_cast<int>((part * 100 + whole - 1) / whole);
}

// Ranks and field sizes come from the server; beyond this they are nonsense, and the products
// above stay inside 64 bits.
constexpr std::int64_t kLargestField = std::numeric_limits<std::int64_t>::max() / 200;

}  // namespace

int TournamentStanding::topShare(std::int64_t rank, std::int64_t usersPlayed) {
    if (usersPlayed <= 0) {
        return 0;
    }
    // The field is capped first and the rank then clamped to the capped field, so part never
    // exceeds whole.
    const std::int64_t field = std::min(usersPlayed, kLargestField);
    return percentUp(std::clamp<std::int64_t>(rank, 0, field), field);
}

int TournamentStanding::bottomShare(std::int64_t rank, std::int64_t usersPlayed) {
    if (usersPlayed <= 0) {
        return 0;
    }
    const std::int64_t field = std::min(usersPlayed, kLargestField);
    // Starting at 1 keeps a rank of 0 or less from giving more than 100%. Rank 51 of 100 counts
    // 100 - 51 + 1 = 50 places, itself included.
    const std::int64_t place = std::clamp<std::int64_t>(rank, 1, field);
    return percentUp(field - place + 1, field);
}

TournamentStanding::RankCounts TournamentStanding::rankCountsFrom(
    const std::array<nlohmann::json, 4>& tierSizes) {
    RankCounts counts{};
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Sizes 10, 40, 50 and 100 give the sums 10, 50, 100 and 200. The clamp to 2^40 either way
        // keeps four additions far inside 64 bits.
        sum +=
            std::clamp<std::int64_t>(sizeOf(tierSizes[i]), -(std::int64_t{1} << 40), std::int64_t{1} << 40);
        counts[i] = sum;
    }
    return counts;
}

// The comparison is strict, so a rank equal to a sum still belongs to that tier: with sums 10, 50,
// 100 and 200, rank 10 is tier 1 and rank 11 is tier 2.
int TournamentStanding::tierForRank(const RankCounts& counts, std::int64_t rank) {
    return 1 + static_cast<int>(std::ranges::count_if(counts, [rank](std::int64_t c) { return c < rank; }));
}

std::int64_t TournamentStanding::spotsToNextTier(const RankCounts& counts, std::int64_t rank) {
    std::int64_t largestBelow = rank;
    bool any = false;
    // Looks at all four sums instead of stopping early, since a negative size can make them fall.
    // With sums 10, 50, 100 and 200, rank 30 finds 10 and has 20 places to climb.
    for (const std::int64_t c : counts) {
        if (c < rank && (!any || c > largestBelow)) {
            largestBelow = c;
            any = true;
        }
    }
    return any ? rank - largestBelow : 0;
}

TournamentStanding::NextTier TournamentStanding::nextTierFor(const RankCounts& counts, std::int64_t rank,
                                                             std::int64_t entryCount) {
    // k is the number of sums below the rank, 0 to 4. Tier 1 has nothing better, so it names
    // itself with a full bar; a rank past all four sums climbs from the last entry towards tier 4.
    const int k = tierForRank(counts, rank) - 1;
    const auto [c1, c2, c3, c4] = counts;
    switch (k) {
        case 0:
            return {1, c1, 1.0};
        case 1:
            return {1, c1, climbed(c2, rank, c1)};
        case 2:
            return {2, c2, climbed(c3, rank, c2)};
        case 3:
            return {3, c3, climbed(c4, rank, c3)};
        default:
            return {4, c4, climbed(entryCount, rank, c4)};
    }
}

std::int64_t TournamentStanding::wholeSeconds(double seconds) {
    // Tested first because a clamp lets NaN through, and casting NaN to an integer is undefined.
    // Infinities need no test: the clamp brings them to the limit.
    if (std::isnan(seconds)) {
        return 0;
    }
    // Beyond this a double no longer tells whole seconds apart, and the cast would overflow.
    constexpr double kLimit = 9.0e15;
    return static_cast<std::int64_t>(std::trunc(std::clamp(seconds, -kLimit, kLimit)));
}
