#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "DailyBonusInfo.h"
#include "Leaderboard/TournamentResultInfo.h"

// What the lobby looks at each time the player may touch the tower again, in a fixed order: a
// social log-in or a request to friends the player asked for elsewhere (either ends the checks),
// then the daily bonus, a finished tournament, the bundle sale, the limited bonus and the
// invitation. The wishes, the invitation flag and the daily bonus are used up; the rest is looked
// at again on the next arrival. The lobby owns it and answers the steps.
class ArrivalChecks {
public:
    struct Steps {
        std::function<void()> startSocialLogin;
        std::function<void()> showFriendPicker;
        std::function<void(const DailyBonusInfo&)> showDailyBonus;
        // The results list, for the first unclaimed result with a prize.
        std::function<void(const TournamentResultInfo&)> showTournamentResults;
        // The conclusion, for the first unclaimed result without a prize.
        std::function<void(const TournamentResultInfo&)> showTourneyOver;
        std::function<void(bool asScreen)> showSaleBundle;
        std::function<void()> showBonus;
        std::function<void()> showInvite;
    };

    // What the lobby reply brought; the daily bonus is taken out when it is offered.
    struct Offers {
        std::optional<DailyBonusInfo>& dailyBonus;
        const std::vector<TournamentResultInfo>& tournamentResults;
        bool holdsLimitedBonus = false;
    };

    explicit ArrivalChecks(Steps steps) : steps_(std::move(steps)) {}

    void evalUserWants(const Offers& offers) const;

private:
    bool runWishes() const;
    void evalRecentTournaments(const std::vector<TournamentResultInfo>& results) const;
    void evalBundle() const;

    Steps steps_;
};
