#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Leaderboard/TournamentResultInfo.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;
class DialogCollectTournamentReward;
class DialogTournamentResults;
class ModalDialog;
struct TournamentResultsLobby;

// The lobby's finished tournaments and their dialogs: the conclusion of one without a prize, the
// results list behind "Wins" and the arrival checks, and the prize claims made from that list.
// It keeps the lobby's own records of the results; every dialog reads those, so a prize marked
// claimed shows as won in any list built afterwards. A collect is sent from here, bound to the
// lobby: its reply stores the balance and marks the record even when the player closed the prize
// dialog before it came, and a prize on its way is not offered again. The lobby owns it for one
// build of its layout and hands it the dialog queue and the balance bar.
class LobbyTournaments {
public:
    static constexpr int kPriority = 20;

    struct LobbyCalls {
        std::function<bool()> touchLocked;
        // Queues a dialog with the lobby as its delegate.
        std::function<void(const std::shared_ptr<ModalDialog>&)> queue;
        std::function<std::shared_ptr<BalanceManager>()> balanceBar;
    };

    explicit LobbyTournaments(LobbyCalls calls);
    ~LobbyTournaments();
    LobbyTournaments(const LobbyTournaments&) = delete;
    LobbyTournaments& operator=(const LobbyTournaments&) = delete;

    // The lobby reply's results, in its order.
    void setResults(const std::vector<TournamentResultInfo>& results);
    const std::vector<std::shared_ptr<TournamentResultInfo>>& results() const { return results_; }
    // The records as they stand now, for the arrival checks.
    std::vector<TournamentResultInfo> currentResults() const;

    // "Wins": nothing while the tower is locked.
    void winsTapped();
    // Queues the results list unless the lobby holds one already.
    void showTournamentResults();
    void claimReward(const std::shared_ptr<TournamentResultInfo>& result);
    void ShowTourneyOver(const TournamentResultInfo& result);

    // The list the lobby holds (queued or on screen), or null.
    const std::shared_ptr<DialogTournamentResults>& resultsDialog() const { return resultsDialog_; }
    // The prize dialog queued or on screen, or null.
    std::shared_ptr<DialogCollectTournamentReward> prizeDialog() const { return prizeDialog_.lock(); }
    bool isCollecting(std::int64_t tournamentId) const { return collecting_.contains(tournamentId); }

private:
    void queue(const std::shared_ptr<ModalDialog>& dialog);
    void collect(const std::shared_ptr<TournamentResultInfo>& result,
                 const std::weak_ptr<DialogCollectTournamentReward>& watcher);
    void onCollected(const std::shared_ptr<TournamentResultInfo>& result, std::int64_t balance,
                     const std::weak_ptr<DialogCollectTournamentReward>& watcher);
    void onCollectFailed(const std::shared_ptr<TournamentResultInfo>& result, int errorCode,
                         const std::weak_ptr<DialogCollectTournamentReward>& watcher);
    void refreshList();
    void logList() const;

    LobbyCalls calls_;
    std::vector<std::shared_ptr<TournamentResultInfo>> results_;
    std::shared_ptr<TournamentResultsLobby> listAnswers_;
    std::shared_ptr<DialogTournamentResults> resultsDialog_;
    std::weak_ptr<DialogCollectTournamentReward> prizeDialog_;
    std::set<std::int64_t> collecting_;
    // The dialogs made here that may still wait in the queue or show; each goes with the lobby.
    std::vector<std::weak_ptr<ModalDialog>> dialogs_;
    engine::Lifetime alive_;
};
