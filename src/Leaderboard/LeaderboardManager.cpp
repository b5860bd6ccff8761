/*
 * Drives the panel by passing data between its host, the row list, the next-tier row and the climb
 * bar. Replies enter through `processNewDataWith`, either directly or after a win's flight, and
 * `processNewData` hands the counts and entries to the list. The list's callback leads to
 * `updateRewardFromEntryData`, which sets the next-tier row and the bar. Beside that runs a chain
 * of one-second calls, each scheduling the next, that asks the host for refreshes. Panels must
 * come from `create`, since the constructor stores only the host and leaves the pieces null.
 */
#include "Leaderboard/LeaderboardManager.h"

#include <algorithm>
#include <cstdlib>

#include "GameDisplayHelpers.h"
#include "Leaderboard/CountdownTimer.h"
#include "Leaderboard/LeaderboardItem.h"
#include "Leaderboard/LeaderboardItemList.h"
#include "Leaderboard/TournamentHost.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "widgets/ReadableColor.h"

namespace {

constexpr float kBackgroundX = -100.0f;
constexpr float kBackgroundY = 37.5f;
constexpr float kBarWidth = 9.0f;
constexpr float kBarHeight = 161.0f;
// Beyond `kRowsRight` (97). With its foot at 256 and a height of 161, the full bar reaches up to
// 95.
constexpr float kBarLeft = 100.5f;
constexpr float kBarBottom = 256.0f;
constexpr float kCountdownY = 48.0f;
constexpr float kCarrotX = -97.0f;
constexpr float kCarrotY = 67.0f;
constexpr float kListLayerX = -97.25f;
constexpr float kListLayerY = 171.0f;
// Relative to the list layer, so the list stands at 171 + 5 = 176 in the panel.
constexpr float kListY = 5.0f;

// 0 means "no tournament": the host is gone, has no id callback, or reports 0 itself. `startTimer`
// and `processNewData` do nothing in that case.
std::int64_t tournamentIdOf(const std::shared_ptr<TournamentHost>& host) {
    return host && host->tournamentId ? host->tournamentId() : 0;
}

}  // namespace

LeaderboardManager::LeaderboardManager(std::weak_ptr<TournamentHost> host) : host_(std::move(host)) {}

// The wiring happens here and not in the constructor because the callbacks need a weak pointer to
// the finished panel.
std::shared_ptr<LeaderboardManager> LeaderboardManager::create(std::weak_ptr<TournamentHost> host) {
    auto panel = std::make_shared<LeaderboardManager>(std::move(host));
    panel->countdown_ = CountdownTimer::create(panel->host_);
    // The panel owns the list and the subscription that hold these callbacks. A shared pointer
    // captured in them would form a cycle and keep the panel alive for good.
    const std::weak_ptr<LeaderboardManager> weak = panel;
    panel->processNewDataListener_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::PROCESS_LEADERBOARD_DATA, [weak](const auto&) {
            if (const auto alive = weak.lock()) {
                alive->processNewData();
            }
        });
    panel->list_ = LeaderboardItemList::create(UserInfo::getInstance().playerId().value_or(""),
                                               [weak](const LeaderboardEntryData& entry) {
                                                   if (const auto alive = weak.lock()) {
                                                       alive->updateRewardFromEntryData(entry);
                                                   }
                                               });
    panel->listLayer_ = engine::Sprite::create();
    panel->listLayer_->setPosition(kListLayerX, kListLayerY);
    panel->listLayer_->addChild(panel->list_);
    panel->leaderboardItemCarrot_ = LeaderboardItem::initWithCarrot(0, 0, 0, 0);
    // Needs both the list and the next-tier row, so it comes after they are made. A duration of 0
    // places them directly, without a tween.
    panel->arrangeCarrot(0);
    panel->progressBar_ = engine::Quad::create(kBarWidth, kBarHeight, 0xF7E346);
    // The pivot lies on the bottom edge, so scaling in y makes the bar grow upwards from its foot.
    // At a scale of 0.5 it is 80.5 high and reaches up to 175.5.
    panel->progressBar_->setPivot(0, kBarHeight);
    panel->progressBar_->setPosition(kBarLeft, kBarBottom);
    panel->progressBar_->setScaleY(0);
    return panel;
}

void LeaderboardManager::setStyle() {
    if (styled_) {
        return;
    }
    styled_ = true;
    // The caption and the countdown are white: a light machine colour darkens until they read.
    const std::uint32_t face =
        ReadableColor::darkenedAgainst(SlotMachineSingleton::getInstance().machineColors()[0], 0xFFFFFF);
    // Added before the other pieces so that they are drawn over it.
    auto background =
        GameDisplayHelpers::drawRectangle(face, static_cast<int>(kWidth), static_cast<int>(kHeight));
    background->setPosition(kBackgroundX, kBackgroundY);
    addChild(background);
    addChild(progressBar_);
    addChild(listLayer_);
    addChild(leaderboardItemCarrot_);
    countdown_->setY(kCountdownY);
    addChild(countdown_);
}

void LeaderboardManager::arrangeCarrot(double duration) {
    auto& juggler = GameServices::juggler();
    if (duration <= 0) {
        list_->setPosition(0, kListY);
        leaderboardItemCarrot_->setPosition(kCarrotX, kCarrotY);
        return;
    }
    juggler.tween(list_, duration).moveTo(0, kListY);
    juggler.tween(leaderboardItemCarrot_, duration).moveTo(kCarrotX, kCarrotY);
}

// Takes a fresh reading of the remaining time as the base for the refresh interval, then ticks at
// once. `processNewData` calls it again with each update while time remains, so it has to cope
// with a chain that is already running.
void LeaderboardManager::startTimer() {
    const auto host = host_.lock();
    if (tournamentIdOf(host) == 0) {
        return;
    }
    countdown_->startTimer();
    // Cancels the waiting tick first. Otherwise two chains would run and `secondsSinceSpin` would
    // grow twice as fast.
    if (nextTick_) {
        nextTick_->cancel();
    }
    secondsRemaining_ = TournamentStanding::wholeSeconds(
        host->secondsRemainingInTournament ? host->secondsRemainingInTournament() : 0.0);
    secondsRemainingAtLastUpdate_ = secondsRemaining_;
    tick();
}

// Ends only the tick chain; the countdown is not touched. Resetting the pointer is what makes
// `timerRunning` report false.
void LeaderboardManager::stopTimer() {
    if (nextTick_) {
        nextTick_->cancel();
        nextTick_.reset();
    }
}

void LeaderboardManager::tick() {
    // Scheduled before the host is called, so a `stopTimer` made from within one of its callbacks
    // finds this call and cancels it. The chain also goes on when the host is gone.
    nextTick_ = GameServices::juggler().delayedCall(weak_from_this(), kTickSeconds, [this] { tick(); });
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    secondsRemaining_ = TournamentStanding::wholeSeconds(
        host->secondsRemainingInTournament ? host->secondsRemainingInTournament() : 0.0);
    ++secondsSinceSpin;
    // Differences of whole seconds that stay well inside 64 bits (see wholeSeconds).
    const std::int64_t sinceUpdate = std::llabs(secondsRemaining_ - secondsRemainingAtLastUpdate_);
    // With an interval of 5 and a clock losing one second per tick, the refresh comes at the sixth
    // second, because the difference must exceed 5. It also needs a spin less than 300 seconds
    // ago. At exactly 300 neither branch runs; from 301 on, each tick asks for the notice.
    if (sinceUpdate > refreshInterval && secondsSinceSpin < secondsSinceSpinToKeepRefreshingLeaderboard) {
        secondsRemainingAtLastUpdate_ = secondsRemaining_;
        if (host->refreshLeaderboard) {
            host->refreshLeaderboard();
        }
    } else if (secondsSinceSpin > secondsSinceSpinToKeepRefreshingLeaderboard &&
               host->showNotificationRefresh) {
        host->showNotificationRefresh();
    }
}

void LeaderboardManager::processNewData() {
    const auto host = host_.lock();
    // `destroy` resets the list and the countdown together, so the list check also protects the
    // countdown call below.
    if (!list_ || tournamentIdOf(host) == 0) {
        return;
    }
    if (!countdown_->timeUp()) {
        startTimer();
    }
    // Stored before the list processes, because `updateRewardFromEntryData` works out the next
    // tier from `rankCounts_` and would otherwise use the previous reply's counts.
    rankCounts_ = TournamentStanding::rankCountsFrom(host->tierCounts ? host->tierCounts()
                                                                      : std::array<nlohmann::json, 4>{});
    list_->rankCounts = rankCounts_;
    list_->entriesForUpdate = entriesForUpdate;
    list_->processNewData();
}

void LeaderboardManager::processNewDataWith(std::int64_t winAmount, std::int64_t multiplierUsed) {
    // A win flies into the player's row first; its landing broadcasts for the processing. With no
    // row to fly into, the data go in at once.
    if (winAmount < 1 || !list_) {
        processNewData();
        return;
    }
    const double flight = multiplierUsed > 0 ? kPowerupFlightSeconds : kFlightSeconds;
    // Clamped before narrowing to int: 5000 becomes 1000, and a negative multiplier becomes 0.
    const int powerup = static_cast<int>(std::clamp<std::int64_t>(multiplierUsed, 0, 1000));
    if (!list_->flyWinAmtIn(winAmount, flight, powerup, countdown_->timeUp())) {
        processNewData();
    }
}

// Turns the reported entry's rank into the next tier to reach, its prize and the climb towards it.
// Ranks below 1 are ignored and leave the old display standing.
void LeaderboardManager::updateRewardFromEntryData(const LeaderboardEntryData& entry) {
    if (entry.leaderboardRank < 1) {
        return;
    }
    const auto next = TournamentStanding::nextTierFor(rankCounts_, entry.leaderboardRank, entryCount);
    // Tiers count from 1 and the arrays from 0. `winnerTiers` has four elements, so the tier must
    // lie between 1 and 4.
    const auto index = static_cast<std::size_t>(next.tier - 1);
    const auto host = host_.lock();
    const double fraction = host && host->tierPercentages ? host->tierPercentages()[index] : 0.0;
    // `wholeSeconds` serves here, and for the reward below, only to turn a double into a whole
    // number: a fraction of 0.25 becomes 25 percent.
    const std::int64_t percentage = TournamentStanding::wholeSeconds(fraction * 100);
    const auto& reward = winnerTiers[index];
    // A tier that no reply has filled is JSON null, not a number, and shows a reward of 0.
    const std::int64_t rewardAmount =
        reward.is_number() ? TournamentStanding::wholeSeconds(reward.get<double>()) : 0;
    leaderboardItemCarrot_->updateWithCarrotTier(next.tier, next.rank, percentage, rewardAmount);
    arrangeCarrot();
    auto& juggler = GameServices::juggler();
    // A bar tween from an earlier update may still be running; left in place, it would compete
    // with the new one for the same scale.
    juggler.removeTweens(progressBar_);
    juggler.tween(progressBar_, kBarSeconds).scaleYTo(static_cast<float>(next.progress));
}

// Reads the scale as drawn, so during the tween it lies between the old and the new progress.
float LeaderboardManager::progressShown() const {
    return progressBar_ ? progressBar_->scaleY() : 0.0f;
}

// Stops the tick and drops the subscription first, so neither can call into a panel that is half
// taken down. Tweens are removed before their targets are destroyed, and the base class goes last.
// The null checks allow for pieces already released.
void LeaderboardManager::destroy() {
    stopTimer();
    processNewDataListener_ = {};
    auto& juggler = GameServices::juggler();
    if (progressBar_) {
        juggler.removeTweens(progressBar_);
    }
    if (list_) {
        juggler.removeTweens(list_);
        list_->destroy();
        list_.reset();
    }
    if (countdown_) {
        countdown_->destroy();
        countdown_.reset();
    }
    if (leaderboardItemCarrot_) {
        juggler.removeTweens(leaderboardItemCarrot_);
        leaderboardItemCarrot_->destroy();
        leaderboardItemCarrot_.reset();
    }
    entriesForUpdate.clear();
    host_.reset();
    Sprite::destroy();
}
