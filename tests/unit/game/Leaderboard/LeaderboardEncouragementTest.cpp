/*
 * Checks the texts offered to a player who has climbed the leaderboard, in two stages.
 * candidatesFor turns a Climb into a list of phrases and, close to the next tier, a second list
 * that tells the distance; pick then draws one text from the two. The draw function is passed in,
 * so the tests decide the outcome and can record the ranges asked for.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Leaderboard/LeaderboardEncouragement.h"

namespace {

using Climb = LeaderboardEncouragement::Climb;
using Texts = std::set<std::string>;

Texts asSet(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

// One climb and what it must offer. mustHold is a sample of the phrases, while tierDistance has to
// match in full. Climb is filled in this order: places climbed, tier now, tier before, spots to
// the next tier, name of the player passed. Tier 1 is the best and 0 means none.
struct Case {
    const char* what;
    Climb climb;
    std::size_t phraseCount;
    Texts mustHold;
    Texts tierDistance;
};

TEST(LeaderboardEncouragement, CandidateTextsFollowTheClimb) {
    const Case cases[] = {
        {"into a better tier",
         {3, 1, 2, 0, "tovaro"},
         2,
         {"You made it to Platinum", "Welcome to Platinum"},
         {}},
        {"within tier 1", {60, 1, 1, 0, {}}, 9, {"Top Tier!", "Keep that lead!", "Outstanding!"}, {}},
        {"one spot to go", {5, 2, 2, 1, {}}, 1, {"Just one spot to go!"}, {}},
        {"one place past a named row",
         {1, 3, 3, 100, "tovaro"},
         13,
         {"Stuck it to tovaro!", "Excuse me, tovaro", "One upped, tovaro!", "Can't pass me, tovaro!"},
         {}},
        {"one place, no name above", {1, 3, 3, 100, {}}, 12, {"One upped!", "Excuse me", "Step aside"}, {}},
        {"16 to 50, near the next tier",
         {20, 3, 3, 45, {}},
         13,
         {"20 spots higher!", "20 spots! Yowza!", "Jumped 20 ranks!", "Fantastic! 20 spots!"},
         {"45 spots to Gold", "Gold is just 45 spots away!"}},
        {"16 to 50, far from the next tier", {50, 3, 3, 60, {}}, 13, {"Wow! 50 spots!"}, {}},
        {"above 50", {51, 4, 4, 200, {}}, 8, {"Crazy! 51 ranks!", "Magnificent! 51 ranks!"}, {}},
        {"2 to 15, a runner-up far from Bronze",
         {3, 5, 5, 150, {}},
         20,
         {"3 spots higher!", "Movin up 3 spots!", "Passed 3 people!", "Movin' to the top!",
          "Keep crushing it!"},
         {}},
        {"2 to 15, a runner-up near Bronze",
         {15, 5, 5, 119, {}},
         20,
         {"Jumped 15 ranks!"},
         {"119 spots to Bronze", "Bronze is just 119 spots away!"}},
        {"no tier yet", {4, 0, 0, 0, {}}, 1, {""}, {}},
    };
    for (const Case& c : cases) {
        const auto candidates = LeaderboardEncouragement::candidatesFor(c.climb);
        const Texts phrases = asSet(candidates.phrases);
        EXPECT_EQ(phrases.size(), c.phraseCount) << c.what;
        // The set above hides repeats, so the list itself must have the same length.
        EXPECT_EQ(candidates.phrases.size(), c.phraseCount) << c.what << ": no text twice";
        for (const auto& text : c.mustHold) {
            EXPECT_TRUE(phrases.contains(text)) << c.what << ": " << text;
        }
        EXPECT_EQ(asSet(candidates.tierDistance), c.tierDistance) << c.what;
    }
}

TEST(LeaderboardEncouragement, APhraseIsDrawnFirstThenMayGiveWayToTheTierDistance) {
    const auto candidates = LeaderboardEncouragement::candidatesFor({20, 3, 3, 45, {}});
    std::vector<std::pair<int, int>> asked;
    const auto lowest = [&](int min, int max) {
        asked.emplace_back(min, max);
        return min;
    };
    EXPECT_EQ(LeaderboardEncouragement::pick(candidates, lowest), "20 spots higher!");
    // Both bounds are inclusive. The first draw picks among 13 phrases; in the second, 0 keeps the
    // phrase and 1 or 2 replaces it with one of the two distance texts.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 12}, {0, 2}}));
    EXPECT_EQ(LeaderboardEncouragement::pick(candidates, [](int, int max) { return max; }),
              "Gold is just 45 spots away!");
    // Without the tier-distance texts there is one draw only.
    asked.clear();
    EXPECT_EQ(
        LeaderboardEncouragement::pick(LeaderboardEncouragement::candidatesFor({60, 1, 1, 0, {}}), lowest),
        "Great work!");
    EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
