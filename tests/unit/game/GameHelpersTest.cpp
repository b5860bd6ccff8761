/*
 * Checks the number, time, list and tier helpers of GameHelpers, mostly through tables of inputs
 * and expected texts that sit on both sides of each boundary. Helpers that draw random numbers or
 * read settings or the clock get them from GameServices: some tests install a GameTestWorld, one
 * installs a scripted draw. Services are global, so they must be in place before the first such
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Friend.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "support/GameTestWorld.h"

namespace {

TEST(GameHelpersTest, AddCommasGroupsTheWholePart) {
    // The fraction is cut toward zero, so 999.9 gives 999 and -999.9 gives -999. The sign takes no
    // part in the grouping, and NaN or infinity reads as "0".
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1e6, "1,000,000"},
        {3e9, "3,000,000,000"},
        {999.9, "999"},
        {-5, "-5"},
        {-1234567, "-1,234,567"},
        {-999.9, "-999"},
        {9007199254740993.0, "9,007,199,254,740,992"},  // the nearest double, digit for digit
        {1e21, "1,000,000,000,000,000,000,000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(GameHelpers::AddCommas(number), text) << number;
    }
}

TEST(GameHelpersTest, PlaceSuffixesAndLeadingZeros) {
    // 11, 12 and 13 take "th" despite their last digit, and so does 111, while 21 and 101 follow
    // the last digit again. The sign does not change the ending.
    const std::pair<std::int64_t, const char*> suffixes[] = {
        {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"},
        {101, "101st"}, {111, "111th"}, {104, "104th"}, {-1, "-1st"}, {-12, "-12th"},
    };
    for (const auto& [n, text] : suffixes) {
        EXPECT_EQ(GameHelpers::GetNumberWithPlaceSuffix(n), text);
    }
    // The smallest value has no positive counterpart in 64 bits, so simply negating it to look at
    // its digits would overflow.
    EXPECT_EQ(GameHelpers::GetNumberWithPlaceSuffix(std::numeric_limits<std::int64_t>::min()),
              "-9223372036854775808th");
    EXPECT_EQ(GameHelpers::PrependLeadingZeros(7, 2), "07");
    EXPECT_EQ(GameHelpers::PrependLeadingZeros(123, 2), "123");
    EXPECT_EQ(GameHelpers::PrependLeadingZeros(0, 3), "000");
}

TEST(GameHelpersTest, TimeTextsAtTheirBoundaries) {
    // Minutes are not wrapped at the hour: 3600 seconds read 60:00 here and 1:00:00 in the variant
    // with hours below. Negative times count as zero.
    const std::pair<std::int64_t, const char*> minutes[] = {
        {0, "0:00"}, {9, "0:09"}, {59, "0:59"}, {60, "1:00"}, {75, "1:15"}, {3600, "60:00"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : minutes) {
        EXPECT_EQ(GameHelpers::getTimeStringFromSeconds(seconds), text) << seconds;
    }
    const std::pair<std::int64_t, const char*> hours[] = {
        {59, "0:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {86400, "24:00:00"},
    };
    for (const auto& [seconds, text] : hours) {
        EXPECT_EQ(GameHelpers::getTimeStringFromSecondsWithHours(seconds), text) << seconds;
    }
    // Only the largest whole unit is named and the rest is dropped: two days and five hours give
    // "2 Days ". The trailing space belongs to the text.
    const std::pair<std::int64_t, const char*> approximate[] = {
        {0, "0 Seconds "}, {-5, "0 Seconds "},
        {1, "1 Second "},  {59, "59 Seconds "},
        {60, "1 Minute "}, {3599, "59 Minutes "},
        {3600, "1 Hour "}, {86399, "23 Hours "},
        {86400, "1 Day "}, {2 * 86400 + 5 * 3600, "2 Days "},
    };
    for (const auto& [seconds, text] : approximate) {
        EXPECT_EQ(GameHelpers::timeStringApproximate(seconds), text) << seconds;
    }
}

// The draw is stretched over the range and then rounded. For 1 to 3, values below 1.5 give 1,
// those up to 2.5 give 2 and the rest give 3: a quarter, a half and a quarter.
TEST(GameHelpersTest, RandomBetweenGivesEachEndHalfTheWeightOfAnInnerValue) {
    game_testing::GameTestWorld services;
    std::map<int, int> counts;
    // With this many draws the standard deviation of a share is at most 0.0025, so the tolerance
    // of 0.01 leaves four of them on each side.
    constexpr int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        ++counts[GameHelpers::RandomBetween(1, 3)];
    }
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[1] / double(draws), 0.25, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 0.50, 0.01);
    EXPECT_NEAR(counts[3] / double(draws), 0.25, 0.01);

    counts.clear();
    for (int i = 0; i < draws; ++i) {
        ++counts[GameHelpers::RandomBetween(0, 1)];
    }
    EXPECT_NEAR(counts[0] / double(draws), 0.5, 0.01);
    EXPECT_EQ(GameHelpers::RandomBetween(5, 5), 5);
}

TEST(GameHelpersTest, RandomEdgesFollowTheDrawExactly) {
    double draw = 0.0;
    // The lambda reads the local by reference, so each assignment below sets the next draw, and
    // the services have to be replaced before the test ends.
    GameServices::install({.random = [&] { return draw; }});
    EXPECT_EQ(GameHelpers::RandomBetween(1, 3), 1);
    draw = 0.25;  // 1 + 0.5: halves go up
    EXPECT_EQ(GameHelpers::RandomBetween(1, 3), 2);
    // The largest double below 1, the top of a half-open range: 1 + 2 × draw lies just under 3 and
    // rounds to 3.
    draw = std::nextafter(1.0, 0.0);
    EXPECT_EQ(GameHelpers::RandomBetween(1, 3), 3);

    // The shuffle always takes out the last element when the draw is as high as it gets.
    std::vector<int> list{1, 2, 3, 4};
    EXPECT_EQ(GameHelpers::ShuffleArray(list), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_TRUE(list.empty());
    GameServices::install({});
}

TEST(GameHelpersTest, ShuffleKeepsEveryElementAndEmptiesTheInput) {
    game_testing::GameTestWorld services;
    std::vector<std::string> empty;
    EXPECT_TRUE(GameHelpers::ShuffleArray(empty).empty());

    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = GameHelpers::ShuffleArray(list);
    EXPECT_TRUE(list.empty());
    // The order depends on the draws, so sorting leaves only the question whether each element is
    // still there once.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(GameHelpersTest, ListHelpersCompareByIdentityForObjects) {
    auto a = std::make_shared<int>(1);
    auto sameValue = std::make_shared<int>(1);
    const std::vector<std::shared_ptr<int>> list{a};
    EXPECT_TRUE(GameHelpers::ArrayContainsObject(list, a));
    // Equal contents are not enough: shared pointers compare by address.
    EXPECT_FALSE(GameHelpers::ArrayContainsObject(list, sameValue));

    const std::vector<std::string> names{"a", "b", "a", "c", "b"};
    EXPECT_EQ(GameHelpers::filterDuplicates(names), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(names.size(), 5u);

    EXPECT_DOUBLE_EQ(GameHelpers::average({1, 2, 6}), 3.0);
    EXPECT_TRUE(std::isnan(GameHelpers::average({})));
    EXPECT_DOUBLE_EQ(GameHelpers::distanceBetweenPoints(engine::Point{0, 0}, engine::Point{3, 4}), 5.0);
    // A missing point yields the largest double, so it loses against any real distance when the
    // nearest is sought.
    EXPECT_EQ(GameHelpers::distanceBetweenPoints(std::nullopt, engine::Point{3, 4}), 1.7976931348623157e+308);

    EXPECT_EQ(GameHelpers::NameSorter(Friend("1", "bob"), Friend("2", "Bob")), 1);  // upper case first
    EXPECT_EQ(GameHelpers::NameSorter(Friend("1", "Ann"), Friend("2", "Bob")), -1);
    // Only the first name decides; the differing last names leave the two equal.
    EXPECT_EQ(GameHelpers::NameSorter(Friend("1", "Ann"), Friend("2", "Ann", "Lee")), 0);
    GameHelpers::DoNothing(1, "two", list);
}

TEST(GameHelpersTest, TierTitlesAndColours) {
    struct Case {
        int tier;
        const char* title;
        std::uint32_t colour;
    };
    // Tiers 1 to 4 have titles and all others are "Runner-Up". Tier 5 still has a grey of its own,
    // while 0, -1 and 9 fall back to white.
    const Case cases[] = {
        {0, "Runner-Up", 0xFFFFFF},  {1, "Platinum", 0xFFFFFF},  {2, "Gold", 0xE8BA1C},
        {3, "Silver", 0xAAAAAA},     {4, "Bronze", 0xCB8150},    {5, "Runner-Up", 0x575757},
        {-1, "Runner-Up", 0xFFFFFF}, {9, "Runner-Up", 0xFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameHelpers::getTitleForTier(c.tier), c.title) << c.tier;
        EXPECT_EQ(GameHelpers::getColorForTier(c.tier), c.colour) << c.tier;
    }
}

TEST(GameHelpersTest, ApplicationFactsComeFromTheSettings) {
    game_testing::GameTestWorld services;
    EXPECT_EQ(GameHelpers::getPlatformForApi(), "android");
    EXPECT_EQ(GameHelpers::getAppVersion(), "1.0.0");
    EXPECT_EQ(GameHelpers::getReviewLink(), "https://apps.vantorra.example/details?id=com.vantorra.tower");
    EXPECT_EQ(GameHelpers::facebookProfileImageURL("10000000000000001"),
              "http://127.0.0.1:8787/graph/10000000000000001/picture?width=100&height=100");
    EXPECT_FALSE(GameHelpers::useImageBlur());

    const auto start = services.clock->wallTime();
    services.clock->advance(2.5);
    EXPECT_DOUBLE_EQ(GameHelpers::SecondsBetweenDates(start), 2.5);
    // The result is the second date minus the first, so swapping them flips the sign. With one
    // argument, the current time is the second date.
    EXPECT_DOUBLE_EQ(GameHelpers::SecondsBetweenDates(services.clock->wallTime(), start), -2.5);
}

}  // namespace
