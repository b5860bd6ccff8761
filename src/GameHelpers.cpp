/*
 * Builds the texts and values that the rest of the game shows or counts with: grouped numbers,
 * ranks, clock texts, tier names and colours, random picks and addresses. The functions keep no
 * state. RandomBetween and shuffleIndex draw from GameServices::random(), and the one-date
 * SecondsBetweenDates reads the GameServices clock, so installing a seeded source and a manual
 * clock makes them repeatable. Several build on each other: the clock texts pad through
 * PrependLeadingZeros, and a prize picture's name comes from the tier's title.
 */
#include "GameHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Friend.h"
#include "GameConstants.h"
#include "common/GameServices.h"
#include "engine/net/Url.h"

namespace {

// Rounds to the nearest integer, halves up (-2.5 gives -2).
double roundHalfUp(double value) {
    // std::round would take halves away from zero and turn -2.5 into -3.
    return std::floor(value + 0.5);
}

std::string twoDigits(std::int64_t value) {
    return GameHelpers::PrependLeadingZeros(value, 2);
}

}  // namespace

std::string GameHelpers::AddCommas(double number) {
    const bool negative = number < 0;
    // Flooring the magnitude drops the fraction toward zero: -1234.9 becomes 1234 and then
    // "-1,234", where flooring the signed number would give -1,235.
    const double whole = std::isfinite(number) ? std::floor(std::fabs(number)) : 0.0;
    // Fixed notation without a fraction: every whole double is written digit for digit.
    char buffer[400];
    // The largest double has 309 digits before the point, so the buffer holds any result and the
    // error code needs no check.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    const std::string digits(buffer, written.ptr);

    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come, this one included, are a multiple of
        // three: 1234567 gets one at i = 1 (six left) and at i = 4 (three left). Without i > 0,
        // 123456 would start with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string GameHelpers::PrependLeadingZeros(std::int64_t value, int digitLength) {
    std::string text = std::to_string(value);
    // Longer text is returned whole, never cut. The test also keeps the unsigned subtraction below
    // from wrapping around.
    if (static_cast<int>(text.size()) < digitLength) {
        text.insert(0, static_cast<std::size_t>(digitLength) - text.size(), '0');
    }
    return text;
}

std::string GameHelpers::GetNumberWithPlaceSuffix(std::int64_t n) {
    // The magnitude's last digits; computed unsigned so that the lowest 64-bit value has one too.
    const auto magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const auto r100 = magnitude % 100;
    const auto r10 = magnitude % 10;
    const char* suffix = "th";
    // 5 to 20 all take "th", which keeps 11, 12 and 13 away from the last-digit rule: 111 leaves
    // 11 and stays "th", 121 leaves 21 and becomes "st".
    if (r100 < 5 || r100 > 20) {
        suffix = r10 == 1 ? "st" : r10 == 2 ? "nd" : r10 == 3 ? "rd" : "th";
    }
    return std::to_string(n) + suffix;
}

double GameHelpers::SecondsBetweenDates(engine::Clock::WallTime date1, engine::Clock::WallTime date2) {
    // Negative when date2 is the earlier one, so a deadline already past shows as time below zero.
    return std::chrono::duration<double>(date2 - date1).count();
}

double GameHelpers::SecondsBetweenDates(engine::Clock::WallTime date1) {
    return SecondsBetweenDates(date1, GameServices::clock()->wallTime());
}

// A countdown that has run past its end reads 0:00 rather than a negative clock.
std::string GameHelpers::getTimeStringFromSeconds(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return std::to_string(seconds / 60) + ":" + twoDigits(seconds % 60);
}

std::string GameHelpers::getTimeStringFromSecondsWithHours(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds < 3600) {
        return getTimeStringFromSeconds(seconds);
    }
    // The minutes come from what is left after whole hours: 3725 gives 1, then 125 / 60 = 2, then
    // 5, so "1:02:05".
    return std::to_string(seconds / 3600) + ":" + twoDigits(seconds % 3600 / 60) + ":" +
           twoDigits(seconds % 60);
}

std::string GameHelpers::timeStringApproximate(std::int64_t seconds) {
    struct Unit {
        std::int64_t seconds;
        const char* one;
        const char* many;
    };
    static constexpr Unit units[] = {
        {86400, "1 Day ", " Days "},
        {3600, "1 Hour ", " Hours "},
        {60, "1 Minute ", " Minutes "},
        {1, "1 Second ", " Seconds "},
    };
    // The order from large to small matters: the first unit that fits at least once wins and the
    // rest is dropped, so 7199 reads "1 Hour ". Zero and negative values fit no unit.
    for (const auto& unit : units) {
        const auto count = seconds / unit.seconds;
        if (count >= 1) {
            return count == 1 ? unit.one : std::to_string(count) + unit.many;
        }
    }
    // Just now (or a clock a little ahead of the server's) still reads as a time, not a gap.
    return "0 Seconds ";
}

int GameHelpers::RandomBetween(int min, int max) {
    // Subtracting as doubles keeps a wide range, such as the lowest to the highest int, from
    // overflowing.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    // For 1 to 3 the span is 2: a draw below 0.25 gives 1, one below 0.75 gives 2, and the rest
    // give 3.
    return static_cast<int>(min + roundHalfUp(GameServices::random() * span));
}

// `remaining` must be at least 1, since 0 would wrap around in the subtraction; ShuffleArray asks
// only while its list has elements. The draw stays below 1, so the result is at most remaining -
// 1.
std::size_t GameHelpers::shuffleIndex(std::size_t remaining) {
    const double last = static_cast<double>(remaining - 1);
    return static_cast<std::size_t>(roundHalfUp(GameServices::random() * last));
}

double GameHelpers::average(const std::vector<double>& numbers) {
    if (numbers.empty()) {
        // NaN compares unequal even to itself, so a caller has to test for it with std::isnan.
        return std::numeric_limits<double>::quiet_NaN();
    }
    double sum = 0.0;
    for (const double number : numbers) {
        sum += number;
    }
    return sum / static_cast<double>(numbers.size());
}

double GameHelpers::distanceBetweenPoints(const std::optional<engine::Point>& a,
                                          const std::optional<engine::Point>& b) {
    if (!a || !b) {
        return std::numeric_limits<double>::max();
    }
    return std::hypot(static_cast<double>(a->x) - b->x, static_cast<double>(a->y) - b->y);
}

int GameHelpers::NameSorter(const Friend& a, const Friend& b) {
    const int order = a.firstName.compare(b.firstName);
    // compare promises only a sign, so it is reduced to 1, -1 or 0. As a three-way result it does
    // not fit std::sort directly: -1 would convert to true.
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

std::string GameHelpers::getPrizePictureForTier(int tier) {
    // The title doubles as part of a picture name, so rewording a title changes the picture asked
    // for. Tiers outside 1 to 4 give "prize_runner-up".
    return "prize_" + toLowerCase(getTitleForTier(tier));
}

std::string GameHelpers::toLowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string GameHelpers::getTitleForTier(int tier) {
    switch (tier) {
        case 1:
            return "Platinum";
        case 2:
            return "Gold";
        case 3:
            return "Silver";
        case 4:
            return "Bronze";
        default:
            return "Runner-Up";
    }
}

std::uint32_t GameHelpers::getColorForTier(int tier) {
    switch (tier) {
        case 1:
            return GameConstants::COLOR_PLATINUM;
        case 2:
            return GameConstants::COLOR_GOLD;
        case 3:
            return GameConstants::COLOR_SILVER;
        case 4:
            return GameConstants::COLOR_BRONZE;
        // Tier 5 shares its title with the other tiers outside 1 to 4 but has a colour of its own;
        // the others get white.
        case 5:
            return GameConstants::COLOR_GREY;
        default:
            return 0xFFFFFF;
    }
}

std::string GameHelpers::getAppVersion() {
    return GameConstants::APP_VERSION();
}

std::string GameHelpers::getReviewLink() {
    const std::string root = GameServices::settings().text("REVIEW_PAGE_ROOT");
    // Only the identifier is encoded. The root is used as it stands, so it must end exactly where
    // the identifier belongs.
    return root.empty() ? std::string() : root + engine::percentEncode(GameConstants::APP_IDENTIFIER());
}

std::string GameHelpers::facebookProfileImageURL(std::string_view facebookUserId) {
    return Friend(std::string(facebookUserId)).imageURL() + "?width=100&height=100";
}
