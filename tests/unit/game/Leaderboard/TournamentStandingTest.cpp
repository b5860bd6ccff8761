/*
 * Checks the arithmetic behind a tournament's standings: the tier a rank falls in, the climb
 * toward the next tier, shares of the field and the countdown text. The four rank counts are
 * running totals, each the last rank of its tier, so with 10, 50, 200 and 500 a rank above 500 is
 * in tier 5, the runners-up. The functions are called statically and share no state, so the tests
 * may run in any order. Many rows sit on a boundary, where an off-by-one or a division by zero
 * would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Leaderboard/CountdownText.h"
#include "Leaderboard/TournamentStanding.h"

namespace {

using Counts = TournamentStanding::RankCounts;

// The tier and rank expected here belong to the next tier up, not to the one the player is in; a
// player in tier 1 gets tier 1 itself.
struct NextTierCase {
    const char* what;
    Counts counts;
    std::int64_t rank;
    std::int64_t entryCount;
    int tier;
    std::int64_t rankShown;
    double progress;
};

TEST(TournamentStanding, NextTierRowAndClimbBar) {
    const Counts usual{10, 50, 200, 500};
    // Progress is the part of the player's own tier already climbed. Rank 125 lies in tier 3,
    // which ends at 200 and follows 50: (200 - 125) / (200 - 50) = 0.5. Runners-up have no count
    // of their own, so the entry count closes their range: (1000 - 750) / (1000 - 500) = 0.5.
    const std::vector<NextTierCase> cases = {
        {"inside tier 1", usual, 3, 1000, 1, 10, 1.0},
        {"rank equal to c1 is tier 1", usual, 10, 1000, 1, 10, 1.0},
        {"tier 2 just below c1", usual, 11, 1000, 1, 10, 39.0 / 40.0},
        {"tier 3", usual, 125, 1000, 2, 50, 0.5},
        {"tier 4 at its last rank", usual, 500, 1000, 3, 200, 0.0},
        {"runner-up", usual, 750, 1000, 4, 500, 0.5},
        {"runner-up with n not above r", usual, 1200, 1000, 4, 500, 0.0},
        {"n equal to c4 does not divide by zero", usual, 501, 500, 4, 500, 0.0},
        {"n below c4 is never past full", usual, 501, 400, 4, 500, 0.0},
        {"empty tiers", Counts{0, 0, 0, 0}, 1, 0, 4, 0, 0.0},
    };
    for (const auto& c : cases) {
        const auto next = TournamentStanding::nextTierFor(c.counts, c.rank, c.entryCount);
        EXPECT_EQ(next.tier, c.tier) << c.what;
        EXPECT_EQ(next.rank, c.rankShown) << c.what;
        // With 500 entries and a last count of 500 the range of the runners-up is empty. With 400
        // entries, rank 501 would give -101 / -100 = 1.01, so an entry count not above the last
        // count has to yield 0.
        EXPECT_TRUE(std::isfinite(next.progress)) << c.what;
        EXPECT_DOUBLE_EQ(next.progress, c.progress) << c.what;
    }
}

// The spots are counted to the last rank of the tier above: rank 95 needs 95 - 50 = 45, rank 650
// needs 650 - 500 = 150, and tier 1 has nothing left to climb.
TEST(TournamentStanding, TiersAndSpotsToTheNextOne) {
    const Counts counts{10, 50, 200, 500};
    EXPECT_EQ(TournamentStanding::tierForRank(counts, 10), 1);
    EXPECT_EQ(TournamentStanding::tierForRank(counts, 11), 2);
    EXPECT_EQ(TournamentStanding::tierForRank(counts, 501), 5);
    EXPECT_EQ(TournamentStanding::spotsToNextTier(counts, 7), 0);
    EXPECT_EQ(TournamentStanding::spotsToNextTier(counts, 95), 45);
    EXPECT_EQ(TournamentStanding::spotsToNextTier(counts, 650), 150);
}

TEST(TournamentStanding, TierSizesThatAreNotNumbersReadAsZero) {
    // Sizes are added up into last ranks. The text "40" counts as 0 although it looks numeric,
    // null does too, and 300.9 loses its fraction: 10, 10 + 0, 10 + 0, 10 + 300.
    const auto counts = TournamentStanding::rankCountsFrom({10, "40", nullptr, 300.9});
    EXPECT_EQ(counts, (Counts{10, 10, 10, 310}));
}

TEST(TournamentStanding, SecondsAreCutTowardZeroAndNeverOverflow) {
    EXPECT_EQ(TournamentStanding::wholeSeconds(59.99), 59);
    EXPECT_EQ(TournamentStanding::wholeSeconds(-0.5), 0);
    EXPECT_EQ(TournamentStanding::wholeSeconds(-3.7), -3);
    EXPECT_EQ(TournamentStanding::wholeSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
    // Just the sign is checked for values beyond the integer range; converting them without a
    // range check would be undefined behaviour in C++.
    EXPECT_GT(TournamentStanding::wholeSeconds(1e300), 0);
    EXPECT_LT(TournamentStanding::wholeSeconds(-std::numeric_limits<double>::infinity()), 0);
}

TEST(CountdownText, DaysHoursMinutesAndSeconds) {
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {86400 + 3600 + 61, "1 Day 01:01:01"},
        {86400, "1 Day 00:00:00"},
        {3 * 86400 + 5 * 3600 + 189, "3 Days 05:03:09"},
        {7200, "2 Hours 00:00"},
        {3600, "1 Hour 00:00"},
        {3599, "59:59"},
        {59, "00:59"},
        {0, "00:00"},
        {-40, "00:00"},
        {std::numeric_limits<std::int64_t>::max() / 2, nullptr},
    };
    for (const auto& [seconds, expected] : cases) {
        const std::string text = CountdownText::rewardsIn(seconds);
        // The prefix is 12 characters long, which is why the substring below starts at 12.
        ASSERT_EQ(text.rfind("Rewards in: ", 0), 0u) << seconds;
        if (expected != nullptr) {
            EXPECT_EQ(text.substr(12), expected) << seconds;
        } else {
            EXPECT_EQ(text.find('-'), std::string::npos) << "a huge time shows no negative figure";
        }
    }
}

// Shares of the field in whole percent, rounded up. Several of these came out one too high when
// the share was worked out in reals (7 / 100 × 100 is 7.000000000000001).
TEST(TournamentStanding, SharesOfTheFieldAreWholePercentsRoundedUp) {
    // The top share is rank / users, the bottom share (users - rank + 1) / users, so a player
    // counts in both. For rank 3 of 250 that is 1.2 and 99.2 percent, rounded up to 2 and 100. A
    // rank past the field counts as the last one, a negative rank gives a top share of 0, and a
    // field without users gives 0 for both.
    struct Case {
        std::int64_t rank;
        std::int64_t users;
        int top;
        int bottom;
    };
    const std::vector<Case> cases = {
        {30, 100, 30, 71}, {50, 100, 50, 51},  {51, 100, 51, 50},  {100, 100, 100, 1}, {1, 3, 34, 100},
        {3, 250, 2, 100},  {250, 250, 100, 1}, {7, 100, 7, 94},    {14, 100, 14, 87},  {28, 100, 28, 73},
        {55, 100, 55, 46}, {56, 100, 56, 45},  {35, 250, 14, 87},  {11, 20, 55, 50},   {1, 1, 100, 100},
        {5, 0, 0, 0},      {0, 0, 0, 0},       {130, 100, 100, 1}, {-4, 100, 0, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TournamentStanding::topShare(c.rank, c.users), c.top) << c.rank << " of " << c.users;
        EXPECT_EQ(TournamentStanding::bottomShare(c.rank, c.users), c.bottom) << c.rank << " of " << c.users;
    }
    // Multiplying this rank by 100 in 64 bits would overflow, so the share must be found another
    // way.
    const auto huge = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(TournamentStanding::topShare(huge, huge), 100) << "no overflow on a hostile field";
    EXPECT_EQ(TournamentStanding::bottomShare(1, huge), 100);
}

}  // namespace
