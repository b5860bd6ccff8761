#include "Lobby/LobbyTournaments.h"

#include <algorithm>

#include "Database.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogCollectTournamentReward.h"
#include "dialogs/DialogTournamentConclusion.h"
#include "dialogs/DialogTournamentResults.h"
#include "dialogs/DialogTournamentResultsEntry.h"
#include "dialogs/ModalDialog.h"
#include "engine/animation/BoundCallback.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kLogPrefix = "LobbyTournaments";

}  // namespace

LobbyTournaments::LobbyTournaments(LobbyCalls calls)
    : calls_(std::move(calls)), listAnswers_(std::make_shared<TournamentResultsLobby>()) {
    // The list holds these weakly, and the destructor empties them.
    listAnswers_->claimReward = [this](const std::shared_ptr<TournamentResultInfo>& result) {
        claimReward(result);
    };
    listAnswers_->isCollecting = [this](const TournamentResultInfo& result) {
        return isCollecting(result.tournamentId);
    };
}

// A dialog still waiting in the queue is no child of the lobby yet, so the lobby's own clean-up
// would not reach what it runs.
LobbyTournaments::~LobbyTournaments() {
    alive_.invalidate();
    listAnswers_->claimReward = nullptr;
    listAnswers_->isCollecting = nullptr;
    for (const auto& held : dialogs_) {
        if (const auto dialog = held.lock(); dialog && !dialog->isFinished()) {
            dialog->destroy();
        }
    }
}

void LobbyTournaments::setResults(const std::vector<TournamentResultInfo>& results) {
    results_.clear();
    for (const auto& result : results) {
        results_.push_back(std::make_shared<TournamentResultInfo>(result));
    }
}

std::vector<TournamentResultInfo> LobbyTournaments::currentResults() const {
    std::vector<TournamentResultInfo> copies;
    copies.reserve(results_.size());
    for (const auto& result : results_) {
        copies.push_back(*result);
    }
    return copies;
}

void LobbyTournaments::winsTapped() {
    if (!calls_.touchLocked || !calls_.touchLocked()) {
        showTournamentResults();
    }
}

// A list closed at once (the lobby going) never reports its close; a finished one counts as gone.
void LobbyTournaments::showTournamentResults() {
    if (resultsDialog_ && !resultsDialog_->isFinished()) {
        return;
    }
    logList();
    resultsDialog_ = DialogTournamentResults::create(results_);
    resultsDialog_->setLobby(listAnswers_);
    resultsDialog_->onCloseComplete = engine::boundTo(alive_.token(), [this] { resultsDialog_.reset(); });
    queue(resultsDialog_);
}

// One prize dialog per claim: a prize already on its way, or one whose dialog still waits or
// shows, is not claimed again.
void LobbyTournaments::claimReward(const std::shared_ptr<TournamentResultInfo>& result) {
    const auto held = prizeDialog_.lock();
    if (!result || result->tier == 0 || result->claimed || isCollecting(result->tournamentId) ||
        (held && !held->isFinished())) {
        return;
    }
    auto dialog =
        DialogCollectTournamentReward::create(result, calls_.balanceBar ? calls_.balanceBar() : nullptr);
    dialog->onDialogWillClose = engine::boundTo(alive_.token(), [this] { showTournamentResults(); });
    dialog->requestCollect = engine::boundTo(
        alive_.token(), [this, result](const std::weak_ptr<DialogCollectTournamentReward>& watcher) {
            collect(result, watcher);
        });
    prizeDialog_ = dialog;
    queue(dialog);
}

void LobbyTournaments::collect(const std::shared_ptr<TournamentResultInfo>& result,
                               const std::weak_ptr<DialogCollectTournamentReward>& watcher) {
    if (result->claimed || !collecting_.insert(result->tournamentId).second) {
        return;
    }
    refreshList();
    Database::collectTournamentReward(
        alive_.token(), result->tournamentId,
        [this, result, watcher](std::int64_t balance) { onCollected(result, balance, watcher); },
        [this, result, watcher](const DatabaseError& error) {
            onCollectFailed(result, error.errorID, watcher);
        });
}

// The reply is the lobby's whenever it comes; only its showing is the dialog's. Without a dialog
// waiting for it, the bar counts up at once.
void LobbyTournaments::onCollected(const std::shared_ptr<TournamentResultInfo>& result, std::int64_t balance,
                                   const std::weak_ptr<DialogCollectTournamentReward>& watcher) {
    collecting_.erase(result->tournamentId);
    UserInfo::getInstance().creditBalance = static_cast<double>(balance);
    result->claimed = true;
    engine::Log::debug(kLogPrefix, "the prize of tournament " + std::to_string(result->tournamentId) +
                                       " is collected, balance " + std::to_string(balance));
    if (const auto dialog = watcher.lock(); dialog && dialog->awaitsReply()) {
        dialog->showReward();
    } else if (const auto bar = calls_.balanceBar ? calls_.balanceBar() : nullptr) {
        bar->balanceRollUp();
    }
    refreshList();
}

// Nothing was paid: the record stays unclaimed and the list offers the prize again.
void LobbyTournaments::onCollectFailed(const std::shared_ptr<TournamentResultInfo>& result, int errorCode,
                                       const std::weak_ptr<DialogCollectTournamentReward>& watcher) {
    engine::Log::debug(kLogPrefix, "the prize of tournament " + std::to_string(result->tournamentId) +
                                       " was not collected, code " + std::to_string(errorCode));
    collecting_.erase(result->tournamentId);
    if (const auto dialog = watcher.lock()) {
        dialog->showFailure();
    }
    refreshList();
}

// What the list will show, for the runs that read the log.
void LobbyTournaments::logList() const {
    std::string rows;
    for (const auto& result : results_) {
        rows += "tournament " + std::to_string(result->tournamentId) + " " +
                DialogTournamentResultsEntry::statusFor(*result, isCollecting(result->tournamentId)) + "; ";
    }
    const UserInfo& user = UserInfo::getInstance();
    engine::Log::debug(kLogPrefix,
                       "results list: " + rows + "medals " + std::to_string(user.tier1MedalCount) + " " +
                           std::to_string(user.tier2MedalCount) + " " + std::to_string(user.tier3MedalCount) +
                           " " + std::to_string(user.tier4MedalCount));
}

void LobbyTournaments::refreshList() {
    if (resultsDialog_) {
        resultsDialog_->refreshRows();
    }
}

void LobbyTournaments::ShowTourneyOver(const TournamentResultInfo& result) {
    engine::Log::debug(
        kLogPrefix, "tournament " + std::to_string(result.tournamentId) +
                        " ended without a prize: " + DialogTournamentConclusion::standingText(result) + ", " +
                        DialogTournamentConclusion::rankText(result));
    queue(DialogTournamentConclusion::create(result));
}

void LobbyTournaments::queue(const std::shared_ptr<ModalDialog>& dialog) {
    std::erase_if(dialogs_, [](const std::weak_ptr<ModalDialog>& held) { return held.expired(); });
    dialogs_.push_back(dialog);
    dialog->setDialogPriority(kPriority);
    if (calls_.queue) {
        calls_.queue(dialog);
    }
}
