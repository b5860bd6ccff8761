#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geom/Point.h"
#include "engine/runtime/Clock.h"

struct Friend;

// The small static helpers that nearly every class calls: number and time texts, random numbers
// and shuffling, list helpers, tournament tier titles and colours, and the few facts about the
// running application that the server and the rating prompt need. They keep no state; randomness
// comes from the installed GameServices source.
class GameHelpers {
public:
    // Number texts.
    // The whole part with "," between groups of three digits and "-" in front of a negative
    // number; the fraction is dropped and a number that is not finite gives 0.
    static std::string AddCommas(double number);
    // The decimal text with "0" in front until it is at least `digitLength` long.
    static std::string PrependLeadingZeros(std::int64_t value, int digitLength);
    // 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th, 0th.
    static std::string GetNumberWithPlaceSuffix(std::int64_t n);

    // The text with the ASCII letters in lower case.
    static std::string toLowerCase(std::string text);

    // Time.
    // (date2 - date1) in seconds, the fraction kept; (now, deadline) gives the time left.
    static double SecondsBetweenDates(engine::Clock::WallTime date1, engine::Clock::WallTime date2);
    // From date1 to now on the game clock.
    static double SecondsBetweenDates(engine::Clock::WallTime date1);
    // Whole minutes (no upper bound), ":", two-digit seconds: 75 gives "1:15", 3600 "60:00".
    static std::string getTimeStringFromSeconds(std::int64_t seconds);
    // "h:mm:ss" from one hour on, else "m:ss": 59 gives "0:59", 86400 "24:00:00".
    static std::string getTimeStringFromSecondsWithHours(std::int64_t seconds);
    // Only the largest non-zero unit, always ending in a blank: "1 Day ", "2 Hours ",
    // "59 Seconds "; 0 (or less) gives "0 Seconds ".
    static std::string timeStringApproximate(std::int64_t seconds);

    // Random numbers and lists.
    // min + random × (max − min), rounded with halves up: both ends are included and each is half
    // as likely as each value between them. The callers count on that shape.
    static int RandomBetween(int min, int max);
    // A new list of the same elements in random order; the given one is left empty.
    template <typename T>
    static std::vector<T> ShuffleArray(std::vector<T>& list);
    // Whether the list holds the item (for pointers: that very object).
    template <typename T>
    static bool ArrayContainsObject(const std::vector<T>& list, const T& item);
    // The first occurrence of each element, in order; the given list stays as it is.
    template <typename T>
    static std::vector<T> filterDuplicates(const std::vector<T>& list);
    template <typename T>
    static std::vector<T> vectorToArray(const std::vector<T>& list) {
        return list;
    }
    // The mean; not a number for an empty list.
    static double average(const std::vector<double>& numbers);
    // The distance; the largest finite real when a point is missing, so it never counts as near.
    static double distanceBetweenPoints(const std::optional<engine::Point>& a,
                                        const std::optional<engine::Point>& b);
    // A sort comparator by first name, by character code: 1, -1 or 0.
    static int NameSorter(const Friend& a, const Friend& b);
    // Where a callback is required and nothing is to be done.
    template <typename... Arguments>
    static void DoNothing(Arguments&&...) {}

    // Tournament tiers: 1 Platinum to 4 Bronze; 0, 5 and anything else "Runner-Up".
    static std::string getTitleForTier(int tier);
    // The packaged prize picture of a tier: "prize_" and its title in lower case ("prize_gold").
    static std::string getPrizePictureForTier(int tier);
    static std::uint32_t getColorForTier(int tier);

    // The running application.
    static std::string getAppVersion();
    // The platform word every game-server request carries.
    static std::string getPlatformForApi() { return "android"; }
    // The app's store page, where the player rates it: the REVIEW_PAGE_ROOT setting (an https
    // address this desktop build can open) followed by the app's identifier; the same link in
    // every store's build. Empty without the setting.
    static std::string getReviewLink();
    // The user's public profile picture at 100 by 100 pixels.
    static std::string facebookProfileImageURL(std::string_view facebookUserId);
    // Reel symbols never get a blurred picture while spinning.
    static bool useImageBlur() { return false; }

private:
    // The index a shuffle takes out next from `remaining` elements.
    static std::size_t shuffleIndex(std::size_t remaining);
};

template <typename T>
std::vector<T> GameHelpers::ShuffleArray(std::vector<T>& list) {
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    while (!list.empty()) {
        const auto at = list.begin() + static_cast<std::ptrdiff_t>(shuffleIndex(list.size()));
        shuffled.push_back(std::move(*at));
        list.erase(at);
    }
    return shuffled;
}

template <typename T>
bool GameHelpers::ArrayContainsObject(const std::vector<T>& list, const T& item) {
    for (const auto& element : list) {
        if (element == item) {
            return true;
        }
    }
    return false;
}

template <typename T>
std::vector<T> GameHelpers::filterDuplicates(const std::vector<T>& list) {
    std::vector<T> unique;
    for (const auto& element : list) {
        if (!ArrayContainsObject(unique, element)) {
            unique.push_back(element);
        }
    }
    return unique;
}
