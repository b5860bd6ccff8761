/*
 * Chooses the cheer for a climb in two steps. candidatesFor checks the special cases from
 * strongest to weakest (new tier, top tier, one spot to go) and otherwise takes phrases by the
 * size of the jump, adding two distance texts when the next tier is near. pick then draws from
 * that result with the caller's random function, so the choice of texts can be examined without
 * chance. Tiers count downwards: a lower number is better, and 1 is the top.
 */
#include "Leaderboard/LeaderboardEncouragement.h"

#include <algorithm>
#include <array>

#include "GameHelpers.h"

namespace {

// The two halves of a text, with a number or a name put between them. The halves carry their own
// spaces where a number goes in, as in "Wow! " and " spots!".
struct Phrase {
    const char* before;
    const char* after;
};

constexpr std::array<Phrase, 8> kHugeJump = {{{"Crazy! ", " ranks!"},
                                              {"Huge jump! ", " spots!"},
                                              {"Dynamite! ", " ranks!"},
                                              {"Amazing! ", " spots!"},
                                              {"Ballistic! ", " ranks!"},
                                              {"Incredible! ", " spots!"},
                                              {"Perfection! ", " ranks!"},
                                              {"Magnificent! ", " ranks!"}}};

constexpr std::array<Phrase, 13> kBigJump = {{{"", " spots higher!"},
                                              {"", " spots! Yowza!"},
                                              {"Wow! ", " spots!"},
                                              {"Jumped ", " ranks!"},
                                              {"Great pass! ", " spots!"},
                                              {"Sweet! ", " ranks!"},
                                              {"Yes! ", " spots!"},
                                              {"Nice! ", " ranks!"},
                                              {"Great! ", " spots!"},
                                              {"Perfect! ", " spots!"},
                                              {"Brilliant! ", " spots!"},
                                              {"Excellent! ", " spots!"},
                                              {"Fantastic! ", " spots!"}}};

constexpr std::array<Phrase, 5> kSmallJump = {{{"", " spots higher!"},
                                               {"", " ranks closer!"},
                                               {"Movin up ", " spots!"},
                                               {"Passed ", " people!"},
                                               {"Jumped ", " ranks!"}}};

// Mixed with the numbered small-jump phrases, so that a short climb does not always quote its
// modest number.
constexpr std::array<const char*, 15> kSmallJumpWithoutNumber = {
    "Movin' to the top!", "Higher and higher!", "Movin' on up!", "Keep it up!",   "Greatness",
    "Keep going!",        "Little higher",      "Good win",      "Keep passing!", "Pretty sweet",
    "You can get higher", "You can do it!",     "Not bad!",      "Nice work",     "Keep crushing it!"};

constexpr std::array<const char*, 9> kTopTier = {"Great work!",   "Awesome job!", "Keep that lead!",
                                                 "Amazing pass!", "Top Tier!",    "Supreme job!",
                                                 "Fantastico!",   "Incredible!",  "Outstanding!"};

// Text and end of the one-place phrases; the passed player's name goes between them.
constexpr std::array<Phrase, 12> kOnePlace = {{{"One upped", "!"},
                                               {"Excuse me", ""},
                                               {"Step aside", ""},
                                               {"Watch out", "!"},
                                               {"Passed ya", "!"},
                                               {"Booya", "!"},
                                               {"One higher", "!"},
                                               {"Adios", "!"},
                                               {"See ya", "!"},
                                               {"Caught ya", "!"},
                                               {"Later", "!"},
                                               {"Can't pass me", "!"}}};

// Spots that count as near, for each tier still above the row: tier 2 is near below 30 spots, tier
// 3 below 60, tier 5 below 120.
constexpr std::int64_t kNearTierPerTier = 30;

// Fills each phrase with the same number, so 20 turns {"Jumped ", " ranks!"} into "Jumped 20
// ranks!".
template <std::size_t N>
std::vector<std::string> withNumber(const std::array<Phrase, N>& phrases, std::int64_t n) {
    std::vector<std::string> texts;
    for (const Phrase& phrase : phrases) {
        texts.push_back(phrase.before + std::to_string(n) + phrase.after);
    }
    return texts;
}

std::vector<std::string> onePlace(const std::optional<std::string>& passed) {
    std::vector<std::string> texts;
    // An empty name is treated like a missing one, which avoids texts such as "Booya, !".
    const bool named = passed && !passed->empty();
    if (named) {
        texts.push_back("Stuck it to " + *passed + "!");
    }
    for (const Phrase& phrase : kOnePlace) {
        // With the name Ann this gives "One upped, Ann!" and "Excuse me, Ann"; without a name,
        // "One upped!" and "Excuse me".
        texts.push_back(std::string(phrase.before) + (named ? ", " + *passed : "") + phrase.after);
    }
    return texts;
}

// Picks the pool by ranks gained: above 50 the huge jumps, 16 to 50 the big ones, exactly 1 the
// one-place phrases, and 2 to 15 the small ones. The single place is split off because the
// numbered texts are all worded in the plural.
std::vector<std::string> phrasesFor(const LeaderboardEncouragement::Climb& climb) {
    const std::int64_t n = climb.ranksMovedUp;
    if (n > 50) {
        return withNumber(kHugeJump, n);
    }
    if (n >= 16) {
        return withNumber(kBigJump, n);
    }
    if (n == 1) {
        return onePlace(climb.passedName);
    }
    std::vector<std::string> texts = withNumber(kSmallJump, n);
    // The small pool ends up with 5 numbered and 15 plain texts, 20 in all.
    texts.insert(texts.end(), kSmallJumpWithoutNumber.begin(), kSmallJumpWithoutNumber.end());
    return texts;
}

}  // namespace

LeaderboardEncouragement::Candidates LeaderboardEncouragement::candidatesFor(const Climb& climb) {
    // A row without a valid tier gets one empty phrase, so pick returns an empty cheer.
    if (climb.tier < 1) {
        return {{""}, {}};
    }
    // Tested before the top-tier case, so a row that has just reached tier 1 is welcomed there
    // instead of getting a general top-tier phrase.
    if (climb.previousTier > climb.tier) {
        const std::string title = GameHelpers::getTitleForTier(climb.tier);
        return {{"You made it to " + title, "Welcome to " + title}, {}};
    }
    // Returning here also keeps climb.tier - 1 below from naming a tier 0.
    if (climb.tier == 1) {
        return {{kTopTier.begin(), kTopTier.end()}, {}};
    }
    // Has its own text because the distance texts below say "spots"; it replaces the jump phrases
    // altogether.
    if (climb.spotsToNextTier == 1) {
        return {{"Just one spot to go!"}, {}};
    }
    Candidates candidates{phrasesFor(climb), {}};
    // In tier 3, 45 spots are below 30 * 2 = 60, so both distance texts are added; 60 spots are
    // not near any more.
    if (climb.spotsToNextTier < kNearTierPerTier * (climb.tier - 1)) {
        const std::string spots = std::to_string(climb.spotsToNextTier);
        const std::string next = GameHelpers::getTitleForTier(climb.tier - 1);
        candidates.tierDistance = {spots + " spots to " + next, next + " is just " + spots + " spots away!"};
    }
    return candidates;
}

// Calls randomBetween once, or twice when there are distance texts. An empty phrase list gives an
// empty string without a draw.
std::string LeaderboardEncouragement::pick(const Candidates& candidates,
                                           const std::function<int(int, int)>& randomBetween) {
    const auto draw = [&randomBetween](const std::vector<std::string>& texts) {
        if (texts.empty()) {
            return std::string();
        }
        const int last = static_cast<int>(texts.size()) - 1;
        // The clamp keeps the index inside the list even if the random function returns a value
        // outside the range it was given.
        return texts[static_cast<std::size_t>(std::clamp(randomBetween(0, last), 0, last))];
    };
    std::string phrase = draw(candidates.phrases);
    if (candidates.tierDistance.empty()) {
        return phrase;
    }
    // The drawn phrase competes as a single entry against the two distance texts. With an even
    // draw each of the three has a one in three chance, whereas one joint list of 20 phrases would
    // leave the distance texts only 2 in 22.
    std::vector<std::string> second = {std::move(phrase)};
    second.insert(second.end(), candidates.tierDistance.begin(), candidates.tierDistance.end());
    return draw(second);
}
