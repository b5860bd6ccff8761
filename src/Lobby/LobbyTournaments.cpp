#include "Lobby/LobbyTournaments.h"

#include <algorithm>

#include "Lobby/PlaceholderDialog.h"
#include "dialogs/DialogTournamentConclusion.h"
#include "dialogs/DialogTournamentResults.h"
#include "dialogs/ModalDialog.h"
#include "engine/animation/BoundCallback.h"

LobbyTournaments::LobbyTournaments(LobbyCalls calls)
    : calls_(std::move(calls)), listAnswers_(std::make_shared<TournamentResultsLobby>()) {
    listAnswers_->claimReward = engine::boundTo(
        alive_.token(), [this](const std::shared_ptr<TournamentResultInfo>& result) { claimReward(result); });
    listAnswers_->isCollecting = [](const TournamentResultInfo&) { return false; };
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
    resultsDialog_ = DialogTournamentResults::create(results_);
    resultsDialog_->setLobby(listAnswers_);
    resultsDialog_->onCloseComplete = engine::boundTo(alive_.token(), [this] { resultsDialog_.reset(); });
    queue(resultsDialog_);
}

void LobbyTournaments::claimReward(const std::shared_ptr<TournamentResultInfo>& result) {
    if (!result || result->tier == 0 || result->claimed) {
        return;
    }
    queue(PlaceholderDialog::create("The tournament prize", kPriority));
}

void LobbyTournaments::ShowTourneyOver(const TournamentResultInfo& result) {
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
