#include "Lobby/LobbyTournaments.h"

#include <algorithm>

#include "dialogs/DialogTournamentConclusion.h"
#include "dialogs/ModalDialog.h"

LobbyTournaments::LobbyTournaments(LobbyCalls calls) : calls_(std::move(calls)) {}

// A dialog still waiting in the queue is no child of the lobby yet, so the lobby's own clean-up
// would not reach what it runs.
LobbyTournaments::~LobbyTournaments() {
    alive_.invalidate();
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
