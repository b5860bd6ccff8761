#include "Leaderboard/TournamentRun.h"

#include "Database.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/LeaderboardNotification.h"
#include "Leaderboard/TournamentHost.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Log.h"

namespace {

using Notice = LeaderboardNotification;

}  // namespace

TournamentRun::TournamentRun(Owner owner)
    : owner_(std::move(owner)), host_(std::make_shared<TournamentHost>()) {
    host_->tournamentId = [this] { return owner_.tournamentId(); };
    host_->tierCounts = [this] { return owner_.tierCounts(); };
    host_->tierPercentages = [this] { return owner_.tierPercentages(); };
    host_->secondsRemainingInTournament = [this] { return owner_.secondsRemainingInTournament(); };
    host_->refreshLeaderboard = [this] { refreshLeaderboard(); };
    host_->showNotificationRefresh = [this] { showNotificationRefresh(); };
    host_->tournamentEndSequence = [this] { tournamentEndSequence(); };
}

TournamentRun::~TournamentRun() {
    destroy();
}

void TournamentRun::refreshLeaderboard() {
    if (!owner_.refreshAllowed()) {
        return;
    }
    const std::int64_t askedFor = owner_.tournamentId();
    engine::Log::debug("TournamentRun", "refresh asked for tournament " + std::to_string(askedFor));
    // A failed refresh shows nothing: the panel's tick asks again an interval later. Only "Next!"
    // has no tick behind it, so its notice comes back for another try.
    Database::refreshLeaderboard(
        alive_.token(), askedFor, [this, askedFor](LeaderboardResult reply) { onRefresh(askedFor, reply); },
        [this, askedFor](const DatabaseError&) {
            if (askedFor == 0 && owner_.tournamentId() == 0) {
                showNotificationTournamentOver();
            }
        });
}

void TournamentRun::onRefresh(std::int64_t askedFor, const LeaderboardResult& reply) {
    if (!panel_ || !owner_.refreshAllowed()) {
        return;
    }
    if (owner_.tournamentId() == 0) {
        // Only an answer to "Next!" starts a tournament: the final standings of the one that just
        // ended, or a reply without time left, would start one that is over at once, again and again.
        if (askedFor != 0) {
            return;
        }
        if (reply.tournamentId == endedTournament_ || reply.tournamentSeconds <= 0) {
            showNotificationTournamentOver();  // nothing new yet: "Next!" stays on offer
            return;
        }
        owner_.setTournament(reply.tournamentId, reply.tournamentSeconds);
        engine::Log::debug("TournamentRun", "tournament " + std::to_string(reply.tournamentId) +
                                                " started, " + std::to_string(reply.tournamentSeconds) +
                                                " s left");
        panel_ = owner_.rebuildPanel();
        if (!panel_) {
            return;
        }
        panel_->startTimer();
    }
    owner_.setTierCounts(reply.tierCounts);
    // A reply without an interval reads 0; asking every second would only load the server.
    if (reply.refreshInterval >= 1) {
        panel_->refreshInterval = reply.refreshInterval;
    }
    panel_->entriesForUpdate = reply.leaderboardEntries;
    panel_->entryCount = reply.leaderboardEntryCount;
    panel_->winnerTiers = reply.winningTiers;
    panel_->processNewDataWith(0, 0);
}

void TournamentRun::tournamentEndSequence() {
    const std::int64_t ending = owner_.tournamentId();
    // The countdown at 0 and a spin's 1002 both end the same tournament: it ends once.
    if (ending == 0 || ending == endedTournament_) {
        return;
    }
    endedTournament_ = ending;
    notices_.remove(Notice::NOTIFICATION_REFRESH);
    if (panel_) {
        panel_->stopTimer();
    }
    auto& juggler = GameServices::juggler();
    juggler.delayedCall(alive_.token(), kFinalStandingsDelay, [this] { refreshLeaderboard(); });
    juggler.delayedCall(alive_.token(), kTourneyOverDelay, [this] { showNotificationTournamentOver(); });
}

void TournamentRun::showNotificationTournamentOver() {
    owner_.setTournament(0, 0);
    if (!panel_) {
        return;
    }
    panel_->stopTimer();
    notices_.remove(Notice::NOTIFICATION_TOURNEY_OVER);
    notices_.show(Notice::NOTIFICATION_TOURNEY_OVER, *panel_, [this] { resetLeaderboardManager(); });
}

void TournamentRun::showNotificationRefresh() {
    if (panel_) {
        notices_.show(Notice::NOTIFICATION_REFRESH, *panel_, [this] { resetLeaderboardSinceSpinNumber(); });
    }
}

void TournamentRun::removeRefreshNotice() {
    notices_.remove(Notice::NOTIFICATION_REFRESH);
}

void TournamentRun::machineSlidOut() {
    if (panel_) {
        panel_->stopTimer();
    }
}

void TournamentRun::machineSlidBack() {
    if (panel_) {
        panel_->startTimer();
    }
    if (owner_.tournamentId() > 0) {
        GameServices::juggler().delayedCall(alive_.token(), kRefreshAfterMinigame,
                                            [this] { refreshLeaderboard(); });
    }
}

void TournamentRun::resetLeaderboardManager() {
    notices_.remove(Notice::NOTIFICATION_TOURNEY_OVER);
    refreshLeaderboard();
}

void TournamentRun::resetLeaderboardSinceSpinNumber() {
    notices_.remove(Notice::NOTIFICATION_REFRESH);
    if (panel_) {
        panel_->secondsSinceSpin = 0;
    }
}

void TournamentRun::destroy() {
    alive_.invalidate();
    notices_.removeAll();
    panel_.reset();
    *host_ = TournamentHost{};
}
