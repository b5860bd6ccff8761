/*
 * Checks which dialogs open, and in what order, when a player arrives in the lobby. Each case
 * describes an arrival as plain data; the fixture copies it into the UserInfo singleton and the
 * reply values, runs ArrivalChecks with callbacks that merely note their names, and returns the
 * notes. Comparing whole lists catches a missing, an extra and a misplaced step alike. The checks
 * also change what they are given, so a second test looks at the state left behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Lobby/ArrivalChecks.h"
#include "UserInfo.h"
#include "support/GameTest.h"

namespace {

// What one arrival holds: the player's wishes and state, and what the lobby reply brought.
struct Arrival {
    bool wantsToFacebook = false;
    bool wantsToAskFriends = false;
    bool loggedIn = false;
    bool invite = false;
    bool daily = false;
    std::vector<TournamentResultInfo> results{};
    std::optional<bool> saleShownBefore{};  // none: no sale
    bool limitedBonus = false;
};

// Tier 0 stands for a result without a prize; any other tier used here has one.
TournamentResultInfo result(std::int64_t id, int tier, bool claimed = false) {
    TournamentResultInfo info;
    info.tournamentId = id;
    info.tier = tier;
    info.claimed = claimed;
    return info;
}

class ArrivalChecksTest : public GameTest {
protected:
    // The steps the checks took, in order, with the tournament named by id.
    std::vector<std::string> run(const Arrival& arrival) {
        // The singleton outlives a single call, so each field an arrival describes is written
        // again, even when false or absent. Otherwise one case of a loop would leak its wishes or
        // its sale into the next.
        UserInfo& user = UserInfo::getInstance();
        user.wantsToFacebook = arrival.wantsToFacebook;
        user.wantsToAskFriends = arrival.wantsToAskFriends;
        user.shouldPopInviteDialog = arrival.invite;
        // Being logged in is expressed through the social id alone: an id means logged in, none
        // means not.
        user.setFacebookUserId(arrival.loggedIn ? std::optional<std::string>("1001") : std::nullopt);
        user.bundleSale.reset();
        if (arrival.saleShownBefore) {
            user.bundleSale.emplace("b1", 600, std::vector<BundleInfoItem>{}, 0.5, "$1.99");
            // Set after the sale is built, since this flag decides between the full screen and the
            // chest.
            user.bundleSale->hasBeenPresentedModally = *arrival.saleShownBefore;
        }
        // Kept in a member rather than a local, so that a test can see after the run whether the
        // checks have used the bonus up.
        dailyBonus = arrival.daily ? std::optional<DailyBonusInfo>(DailyBonusInfo()) : std::nullopt;
        std::vector<std::string> steps;
        // The callbacks capture the local list by reference, so the checks must call them before
        // this function returns. Nothing opens here; a callback's one effect is its note.
        const ArrivalChecks checks({
            .startSocialLogin = [&] { steps.push_back("log-in"); },
            .showFriendPicker = [&] { steps.push_back("friends"); },
            .showDailyBonus = [&](const DailyBonusInfo&) { steps.push_back("daily"); },
            .showTournamentResults =
                [&](const TournamentResultInfo& r) {
                    steps.push_back("results " + std::to_string(r.tournamentId));
                },
            .showTourneyOver =
                [&](const TournamentResultInfo& r) {
                    steps.push_back("over " + std::to_string(r.tournamentId));
                },
            .showSaleBundle =
                [&](bool asScreen) { steps.push_back(asScreen ? "sale screen" : "sale chest"); },
            .showBonus = [&] { steps.push_back("bonus"); },
            .showInvite = [&] { steps.push_back("invite"); },
        });
        checks.evalUserWants({.dailyBonus = dailyBonus,
                              .tournamentResults = arrival.results,
                              .holdsLimitedBonus = arrival.limitedBonus});
        // An empty list is a valid outcome: it means that nothing was due.
        return steps;
    }
    std::optional<DailyBonusInfo> dailyBonus;
};

// Log-in comes first, then the request to friends, and either one ends the checks. Without them
// the order is daily bonus, tournament result, sale, limited bonus, invitation.
TEST_F(ArrivalChecksTest, TheChecksRunInTheirOrderAndAWishEndsThem) {
    struct Case {
        const char* what;
        Arrival arrival;
        std::vector<std::string> steps;
    };
    // At most one tournament dialog appears per arrival. Of results 1 (tier 0) and 2 (tier 3), the
    // one with a prize wins although it comes second; with tier 0 alone, the first unclaimed
    // result is reported as over. A log-in wish of a player already logged in does not stop the
    // checks, so the daily bonus still follows.
    const std::vector<Case> cases{
        {"everything at once",
         {.loggedIn = true,
          .invite = true,
          .daily = true,
          .results = {result(1, 0), result(2, 3)},
          .saleShownBefore = false,
          .limitedBonus = true},
         {"daily", "results 2", "sale screen", "bonus", "invite"}},
        {"log-in wish of a player not logged in",
         {.wantsToFacebook = true, .wantsToAskFriends = true, .daily = true},
         {"log-in"}},
        {"log-in wish of a logged-in player",
         {.wantsToFacebook = true, .loggedIn = true, .daily = true},
         {"daily"}},
        {"request to friends", {.wantsToAskFriends = true, .daily = true, .limitedBonus = true}, {"friends"}},
        {"two results without prize", {.results = {result(4, 0), result(5, 0)}}, {"over 4"}},
        {"claimed results are passed over",
         {.results = {result(6, 2, true), result(7, 0, true), result(8, 0)}},
         {"over 8"}},
        {"a sale seen before", {.saleShownBefore = true}, {"sale chest"}},
        {"invitation only for a logged-in player", {.invite = true}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arrival), c.steps) << c.what;
    }
}

// What is used up must be cleared by the checks themselves, or the same dialog would return on the
// next arrival.
TEST_F(ArrivalChecksTest, WishesTheInvitationAndTheDailyBonusAreUsedUpButTheRestIsOfferedAgain) {
    const Arrival arrival{
        .loggedIn = true, .invite = true, .daily = true, .results = {result(1, 1)}, .limitedBonus = true};
    // These steps must run before the assertions below, which read the member and the singleton
    // that this call has changed.
    EXPECT_EQ(run(arrival), (std::vector<std::string>{"daily", "results 1", "bonus", "invite"}));
    EXPECT_FALSE(dailyBonus);
    EXPECT_FALSE(UserInfo::getInstance().shouldPopInviteDialog);

    // The log-in wish waits for the link; the request to friends stays wished for the next arrival.
    EXPECT_EQ(run({.wantsToFacebook = true, .wantsToAskFriends = true}), std::vector<std::string>{"log-in"});
    // The log-in wish ended the checks before the friends' turn, so that request must survive,
    // while the log-in wish itself is cleared.
    EXPECT_TRUE(UserInfo::getInstance().wantsToAskFriends);
    EXPECT_FALSE(UserInfo::getInstance().wantsToFacebook);
}

}  // namespace
