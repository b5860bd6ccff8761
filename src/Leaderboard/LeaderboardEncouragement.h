#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The cheer that the player's own row shows when it moves up: which texts fit the climb, and the
// draw among them. Plain texts without display; the row asks for one with every better rank.
class LeaderboardEncouragement {
public:
    struct Climb {
        std::int64_t ranksMovedUp = 0;
        int tier = 0;  // the row's tier after the update, 1 to 5
        int previousTier = 0;
        std::int64_t spotsToNextTier = 0;
        // The name on the row that stood just above before the update, when it has one.
        std::optional<std::string> passedName;
    };

    // A phrase is drawn first; when the next tier is near, a second draw picks among that phrase
    // and the two tier-distance texts.
    struct Candidates {
        std::vector<std::string> phrases;
        std::vector<std::string> tierDistance;  // empty or two texts
    };

    static Candidates candidatesFor(const Climb& climb);
    // `randomBetween` draws a whole number, both ends included.
    static std::string pick(const Candidates& candidates, const std::function<int(int, int)>& randomBetween);
};
