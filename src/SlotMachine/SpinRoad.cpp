/*
 * Takes a spin through request, held reply and settlement. pullHandle locks the machine and sends
 * the request; the reply fills the members and gives the screen the stops; lastWheelStopped then
 * reads those members, writes the balance, shows the wins and picks the next step. The held
 * members are the link between the two, so nothing may change them in between. A failed request
 * resets them, so the stop after it finds no win. After a good reply canSpinMachine_ stays false
 * until the steps that follow set it through setCanSpinMachine.
 */
#include "SlotMachine/SpinRoad.h"

#include <map>

#include "GameConstants.h"
#include "ReplyReader.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Log.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveReply.h"
#include "quests/StarEvaluation.h"
#include "social/QMReview.h"

namespace {

// Reel by reel, top to bottom, so index 0 to 8 matches grid position 1 to 9: "3t" at index 6 is
// position 7.
constexpr const char* kCellKeys[9] = {"1t", "1m", "1b", "2t", "2m", "2b", "3t", "3m", "3b"};

// The third reel's grid positions and where their coins start on the screen.
constexpr std::pair<int, float> kThirdReelRows[3] = {{7, 100.0f}, {8, 160.0f}, {9, 220.0f}};

void raise(std::string_view type) {
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(type);
}

std::array<int, 9> stopItemsOf(const nlohmann::json& wheels) {
    std::array<int, 9> items{};
    const ReplyReader reader(wheels);
    for (std::size_t cell = 0; cell < items.size(); ++cell) {
        items[cell] = static_cast<int>(reader.integer(kCellKeys[cell]));
    }
    return items;
}

}  // namespace

SpinRoad::SpinRoad(SpinRoadScreen& screen, std::shared_ptr<ObjectiveInfo> objectiveInfo)
    : screen_(screen), objectiveInfo_(std::move(objectiveInfo)) {}

void SpinRoad::pullHandle() {
    if (!canSpinMachine_ || screen_.isAnyWheelSpinning()) {
        return;
    }
    auto& user = UserInfo::getInstance();
    const std::int64_t totalBet = screen_.totalBet();
    // Equal is enough: the spin may use the last credit.
    if (!(user.creditBalance >= static_cast<double>(totalBet))) {
        // Auto spin ends here, or it would keep asking for a spin the balance cannot pay. The
        // negated comparison also brings a NaN balance here, which a plain "less than" would let
        // through.
        raise(QuillmoorEvent::AUTOSPIN_CANCEL);
        screen_.purchaseCredits(true);
        return;
    }
    screen_.returnLinesOverReels();
    // The old cycle is cut before its list goes. A late step would find the list empty and hide
    // the lines in the middle of the new spin.
    cancelCycleSequence();
    winningBets_.reset();

    screen_.setBetsLocked(true);
    // Locked before the request leaves, so a second tap cannot send another one while the reply is
    // on its way.
    canSpinMachine_ = false;
    screen_.startSpinPresentation(screen_.lineAmount(), totalBet, user.experienceLevelXP + totalBet);
    raise(QuillmoorEvent::MACHINE_SPIN_START);

    Database::pullHandle(
        alive_.token(), machineId_, screen_.lineAmount(), screen_.betAmount(), user.activePowerup(),
        [this](SpinResult spin) { onPullHandleComplete(spin); },
        [this](const DatabaseError& error) { onPullHandleError(error); });
}

void SpinRoad::onPullHandleComplete(const SpinResult& spin) {
    lastSpinObjectiveData_ = spin.objectiveData;
    tierCounts_ = spin.tierCounts;
    nextWinAmount_ = spin.winnings;
    // A reply without a balance leaves the one the model holds, never a guess.
    creditBalance_ = spin.creditBalance.value_or(UserInfo::getInstance().creditBalance);
    lastSpinMultiplierUsed_ = spin.multiplierUsed;
    screen_.setStopItems(stopItemsOf(spin.wheelLayout));
    winningBets_ = spin.winningBets;
    // These wait for lastWheelStopped: shown now, they would give the result away while the reels
    // still turn.
    tempEntriesForUpdate_ = spin.leaderboardEntries;
    tempEntryCount_ = spin.leaderboardEntryCount;
    tempWinnerTiers_ = spin.winningTiers;
    minigameInfo_ = spin.minigame;
    winOnlyInfo_ = ObjectiveReply::updateOnSpin(*objectiveInfo_, spin.objectiveData);
    screen_.evalArrow();
}

void SpinRoad::onPullHandleError(const DatabaseError& error) {
    raise(QuillmoorEvent::AUTOSPIN_CANCEL);
    screen_.stopWheelsWithError();
    // Undoes what pullHandle set up: the lock, the closed bets and the previewed deduction.
    canSpinMachine_ = true;
    screen_.setBetsLocked(false);
    screen_.clearDeductionSimulation();
    GameServices::juggler().delayedCall(alive_.token(), kErrorRollUpDelay,
                                        [this] { screen_.balanceRollUp(); });
    // The stop that follows presents nothing and leaves the balance as the model holds it.
    clearHeldSpin();
    switch (error.errorID) {
        case ErrorCodes::TOURNAMENT_ENDED:
            screen_.tournamentEndSequence();
            break;
        case ErrorCodes::INSUFFICIENT_CREDIT_BALANCE:
            screen_.purchaseCredits(true);
            break;
        // No dialog for this one; with the lock already lifted, the player can simply tap again.
        case ErrorCodes::INSUFFICIENT_POWERUP_BALANCE:
            break;
        default:
            screen_.showSpinError(error.errorID);
            break;
    }
}

void SpinRoad::clearHeldSpin() {
    nextWinAmount_ = 0;
    lastSpinMultiplierUsed_ = 0;
    // lastWheelStopped writes this value into the model whatever happened, so it must be the
    // current balance; a zero here would wipe it.
    creditBalance_ = UserInfo::getInstance().creditBalance;
    winningBets_.reset();
    tempEntriesForUpdate_.reset();
    tempEntryCount_ = 0;
    tempWinnerTiers_ = {};
    minigameInfo_.reset();
    winOnlyInfo_.reset();
}

void SpinRoad::lastWheelStopped() {
    screen_.setBetsLocked(false);
    QMReview::incrementCounter(1);
    // The model gets the balance before the stop event, so listeners already read the new one.
    UserInfo::getInstance().creditBalance = creditBalance_;
    raise(QuillmoorEvent::MACHINE_SPIN_STOP);
    screen_.removeLeaderboardRefreshNotification();
    if (tempEntriesForUpdate_) {
        screen_.processLeaderboardSpin(*tempEntriesForUpdate_, tempEntryCount_, tempWinnerTiers_,
                                       nextWinAmount_, lastSpinMultiplierUsed_);
        tempEntriesForUpdate_.reset();
        tempWinnerTiers_ = {};
    } else {
        screen_.processLeaderboardSpin({}, tempEntryCount_, {}, nextWinAmount_, lastSpinMultiplierUsed_);
    }
    screen_.evaluateActivePowerupQuantity();
    // Grouped before processWinningBets runs, because its cycle takes lines out of the same list.
    const auto groups = winningBets_ ? coinGroups(*winningBets_) : std::vector<SpinRoadScreen::CoinGroupAt>{};
    if (!groups.empty()) {
        screen_.flyCoinsIn(groups);
    } else {
        screen_.settleBalance();
    }
    // An unset list, as after a failed request, skips the popups and the no-win sound. An empty
    // list is a finished spin without line wins and goes through.
    if (winningBets_) {
        processWinningBets();
    }
    chooseNextStep();
}

std::vector<SpinRoadScreen::CoinGroupAt> SpinRoad::coinGroups(const std::vector<WinningBetData>& bets) {
    // Sums the wins by their third spot: 50 and 30 on position 8 and 20 on position 7 give {100,
    // 20} and {160, 80}. Bets with fewer than three spots are skipped, and the row table sets the
    // order.
    std::map<int, std::int64_t> amounts;
    for (const WinningBetData& bet : bets) {
        if (bet.spots.size() >= 3) {
            amounts[bet.spots[2]] += bet.amt;
        }
    }
    std::vector<SpinRoadScreen::CoinGroupAt> groups;
    for (const auto& [position, y] : kThirdReelRows) {
        if (const auto found = amounts.find(position); found != amounts.end()) {
            groups.push_back({y, found->second});
        }
    }
    return groups;
}

void SpinRoad::processWinningBets() {
    screen_.showQuestPopups(
        StarEvaluation::afterSpin(*objectiveInfo_, winOnlyInfo_.has_value(), nextWinAmount_));
    // The sound plays only if the spin brought nothing at all: no line, no minigame and no
    // win-only result.
    if (winningBets_->empty() && !minigameInfo_ && !winOnlyInfo_) {
        screen_.playEffect(GameConstants::SOUND_NO_WIN.data());
    }
    cycleThroughWinningBets();
}

void SpinRoad::cycleThroughWinningBets() {
    if (!winningBets_ || winningBets_->empty()) {
        screen_.hideWinningLines();
        cycleSequence_.reset();
        return;
    }
    // Copied before the erase, which would leave a reference to the front dangling. Each call uses
    // up one line and schedules the next: three lines show at 0, 1 and 2 seconds, and the call at
    // 3 seconds hides them.
    const WinningBetData line = winningBets_->front();
    winningBets_->erase(winningBets_->begin());
    screen_.showWinningLine(line);
    cycleSequence_ = GameServices::juggler().delayedCall(alive_.token(), kWinningLineSeconds,
                                                         [this] { cycleThroughWinningBets(); });
}

void SpinRoad::cancelCycleSequence() {
    if (cycleSequence_) {
        cycleSequence_->cancel();
        cycleSequence_.reset();
    }
}

void SpinRoad::chooseNextStep() {
    const auto& user = UserInfo::getInstance();
    auto postSpinChain = [this] { screen_.evalMinigameAndSpinPermission(); };
    // The meter still shows the level from before the spin, so a difference means a new one. That
    // comes before all else, and showNewLevel then carries on the chain itself.
    if (user.experienceLevel != screen_.meterLevel()) {
        showNewLevel();
        return;
    }
    // Without a new level the meter still shows the spin's preview: the server's XP replaces it.
    screen_.showModelExperience(0, 0.25);
    if (nextWinAmount_ > 0) {
        GameServices::juggler().delayedCall(alive_.token(), kWinPause, postSpinChain);
    } else if (!minigameInfo_ && !winOnlyInfo_ && QMReview::shouldShowPopup()) {
        // The rating question comes only after a spin with no win, minigame or win-only result.
        // The chain waits for its callback, which is bound to the token because the screen holds
        // it.
        screen_.showRateUs(engine::boundTo(alive_.token(), postSpinChain));
    } else {
        postSpinChain();
    }
}

void SpinRoad::showNewLevel() {
    screen_.showModelExperience(0, 0.5);
    engine::Log::debug("SpinRoad",
                       "level " + std::to_string(UserInfo::getInstance().experienceLevel) + " reached");
    // Without rewards there is no dialog to wait for, so the chain goes on at once.
    if (UserInfo::getInstance().levelUpRewards.is_null()) {
        screen_.evalMinigameAndSpinPermission();
        return;
    }
    // Keeps a new spin out during the 1.3 s wait; it would overwrite nextWinAmount_, which the
    // delayed call reads only when it runs.
    canSpinMachine_ = false;
    screen_.playEffect("finale1");
    GameServices::juggler().delayedCall(alive_.token(), kLevelUpDialogDelay, [this] {
        if (nextWinAmount_ < 1) {
            screen_.balanceRollUp();
        }
        screen_.showLevelUp(
            engine::boundTo(alive_.token(), [this] { screen_.evalMinigameAndSpinPermission(); }));
    });
}

void SpinRoad::destroy() {
    cancelCycleSequence();
    alive_.invalidate();
    // This reads the model but does not write it, so a reply still held is dropped here, not
    // applied.
    clearHeldSpin();
}
