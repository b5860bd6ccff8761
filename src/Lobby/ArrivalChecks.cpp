/*
 * Goes through the checks of one arrival in a single pass and calls a step for each that applies.
 * A started wish ends the pass; the later checks do not exclude one another, so several steps can
 * run in the same arrival. The wishes and the invitation flag live in the shared `UserInfo`, while
 * the daily bonus and the results come from the caller.
 */
#include "Lobby/ArrivalChecks.h"

#include <algorithm>

#include "UserInfo.h"

namespace {

template <class Step, class... Args>
void run(const Step& step, const Args&... args) {
    // A step left empty is skipped, but its wish or flag is used up all the same.
    if (step) {
        step(args...);
    }
}

}  // namespace

void ArrivalChecks::evalUserWants(const Offers& offers) const {
    if (runWishes()) {
        return;
    }
    if (offers.dailyBonus) {
        // Copied and cleared before the step runs, so a step that leads back here cannot offer it
        // twice. `offers` is const, but the member is a reference, so the caller's own bonus is
        // emptied.
        const DailyBonusInfo bonus = *offers.dailyBonus;
        offers.dailyBonus.reset();
        run(steps_.showDailyBonus, bonus);
    }
    evalRecentTournaments(offers.tournamentResults);
    evalBundle();
    if (offers.holdsLimitedBonus) {
        run(steps_.showBonus);
    }
    UserInfo& user = UserInfo::getInstance();
    // The flag stays set while the player is not connected, so the invitation waits for a later
    // arrival.
    if (user.facebookEnabled() && user.shouldPopInviteDialog) {
        user.shouldPopInviteDialog = false;
        run(steps_.showInvite);
    }
}

// True when a wish was started, which ends this arrival's checks. A log-in wish of a player who
// is logged in already is simply used up.
bool ArrivalChecks::runWishes() const {
    UserInfo& user = UserInfo::getInstance();
    if (user.wantsToFacebook) {
        user.wantsToFacebook = false;
        if (!user.facebookEnabled()) {
            run(steps_.startSocialLogin);
            return true;
        }
    }
    // If the log-in above was started, this wish is untouched and waits for the next arrival.
    if (user.wantsToAskFriends) {
        user.wantsToAskFriends = false;
        run(steps_.showFriendPicker);
        return true;
    }
    return false;
}

void ArrivalChecks::evalRecentTournaments(const std::vector<TournamentResultInfo>& results) const {
    const auto firstUnclaimed = [&results](bool withPrize) {
        return std::ranges::find_if(results, [withPrize](const TournamentResultInfo& result) {
            return !result.claimed && (result.tier > 0) == withPrize;
        });
    };
    // One result at most is shown, and a prize wins whatever its position: of unclaimed tiers 0
    // and 3, the second is taken.
    if (const auto prize = firstUnclaimed(true); prize != results.end()) {
        run(steps_.showTournamentResults, *prize);
    } else if (const auto over = firstUnclaimed(false); over != results.end()) {
        run(steps_.showTourneyOver, *over);
    }
}

void ArrivalChecks::evalBundle() const {
    const auto& sale = UserInfo::getInstance().bundleSale;
    if (sale) {
        // The presented mark is only read here; the step gets true until it is set elsewhere.
        run(steps_.showSaleBundle, !sale->hasBeenPresentedModally);
    }
}
