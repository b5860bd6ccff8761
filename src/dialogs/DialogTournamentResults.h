#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Leaderboard/TournamentResultInfo.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

class DialogTournamentResultsEntry;

namespace engine {
class Button;
class ScrollContainer;
class TextField;
}  // namespace engine

// What the results list asks of the lobby, which fills it and holds it; the list holds it weakly.
struct TournamentResultsLobby {
    // The player chose an unclaimed prize.
    std::function<void(const std::shared_ptr<TournamentResultInfo>& result)> claimReward;
    // Whether the lobby is collecting that prize now; such a row offers nothing.
    std::function<bool(const TournamentResultInfo& result)> isCollecting;
};

// "Recent Tourneys": the player's medals per tier beside a scrolling list of finished tournaments,
// one row each, in the lobby reply's order. Tapping a row with a prize still to collect hands it to
// the lobby and closes the list; the lobby opens the prize dialog and, once that starts closing, a
// new list. The rows show the lobby's own records. The lobby queues it with itself as delegate.
class DialogTournamentResults : public ModalDialog {
public:
    static constexpr int kPriority = 20;
    static constexpr float CONTAINER_HEIGHT = 220.0f;
    static constexpr float kMedalSpacing = 60.0f;

    explicit DialogTournamentResults(const std::vector<std::shared_ptr<TournamentResultInfo>>& results);
    static std::shared_ptr<DialogTournamentResults> create(
        const std::vector<std::shared_ptr<TournamentResultInfo>>& results) {
        return std::make_shared<DialogTournamentResults>(results);
    }

    // Set by the lobby after construction; forgotten when the list starts closing.
    void setLobby(std::weak_ptr<TournamentResultsLobby> lobby);
    std::shared_ptr<TournamentResultsLobby> lobby() const { return lobby_.lock(); }

    void onTournamentTouched(DialogTournamentResultsEntry& row);
    void closeDialog();
    // A collect came back or failed: every row shows its record as it stands now.
    void refreshRows();

    const std::vector<std::shared_ptr<DialogTournamentResultsEntry>>& menuItems() const { return menuItems_; }
    // Null without rows.
    const std::shared_ptr<engine::ScrollContainer>& scrollList() const { return list_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    // The medal counts of tiers 1 to 4, top down.
    const std::vector<std::shared_ptr<engine::TextField>>& medalCounts() const { return medalCounts_; }
    const std::shared_ptr<engine::TextField>& playerIdText() const { return playerId_; }

    void destroy() override;

private:
    void buildBackground();
    void buildMedals();
    void buildFooter();
    void buildList();
    bool isCollecting(const TournamentResultInfo& result) const;

    std::weak_ptr<TournamentResultsLobby> lobby_;
    std::vector<std::shared_ptr<DialogTournamentResultsEntry>> menuItems_;
    std::shared_ptr<engine::ScrollContainer> list_;
    std::shared_ptr<engine::Button> close_;
    std::vector<std::shared_ptr<engine::TextField>> medalCounts_;
    std::shared_ptr<engine::TextField> playerId_;
    engine::Subscription closePressed_;
    float titleY_ = 0.0f;
    float columnRight_ = 0.0f;
};
