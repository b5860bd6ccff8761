/*
 * Formats a number of seconds as the countdown line, leading with the largest unit that is not
 * zero and padding the rest to two digits.
 */
#include "Leaderboard/CountdownText.h"

#include <algorithm>

#include "GameHelpers.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMinute = 60;

std::string twoDigits(std::int64_t value) {
    return GameHelpers::PrependLeadingZeros(value, 2);
}

// The trailing space separates the unit from the clock: 1 gives "1 Day ", 2 gives "2 Days ".
std::string unit(std::int64_t count, const char* one, const char* many) {
    return count == 1 ? std::string("1 ") + one + " " : std::to_string(count) + " " + many + " ";
}

}  // namespace

std::string CountdownText::rewardsIn(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    // For example, 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds, read as "1 Day
    // 02:03:04"; 7384 seconds read "2 Hours 03:04".
    const std::int64_t days = seconds / kDay;
    const std::int64_t hours = seconds % kDay / kHour;
    const std::int64_t minutes = seconds % kHour / kMinute;
    const std::string minutesAndSeconds = twoDigits(minutes) + ":" + twoDigits(seconds % kMinute);
    if (days > 0) {
        return kPrefix + unit(days, "Day", "Days") + twoDigits(hours) + ":" + minutesAndSeconds;
    }
    if (hours > 0) {
        return kPrefix + unit(hours, "Hour", "Hours") + minutesAndSeconds;
    }
    return kPrefix + minutesAndSeconds;
}
