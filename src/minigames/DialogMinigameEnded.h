#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MinigameRewards.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// The results of a minigame the server has accepted: one column per reward kind with the amount
// it paid (the count times the offer's multiplier), or "Sorry!" when nothing was won, and a Close
// button. The game that won them adds it on top of itself and hears the close through
// `onCloseComplete`, which runs once the slide-out has ended.
class DialogMinigameEnded : public ModalDialog {
public:
    struct Column {
        std::string rewardType;
        std::int64_t shownAmount = 0;
    };

    static constexpr float kBackgroundOpacity = 0.5f;
    static constexpr float kColumnSpacing = 90.0f;
    static constexpr float kPicturesAboveCentre = 15.0f;
    static constexpr float kLabelBelowPicture = 40.0f;
    static constexpr float kBadgeInset = 30.0f;

    DialogMinigameEnded(const MinigameRewards& rewards, int multiplier);
    static std::shared_ptr<DialogMinigameEnded> create(const MinigameRewards& rewards, int multiplier) {
        return std::make_shared<DialogMinigameEnded>(rewards, multiplier);
    }

    // The columns in their fixed order (credits, then x2 to x5): each kind's count times the
    // multiplier, a multiplier below 1 taken as 1 (the server pays the counts at least once);
    // kinds that show less than 1 get none.
    static std::vector<Column> columnsFor(const MinigameRewards& rewards, int multiplier);

    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<std::shared_ptr<engine::TextField>>& labels() const { return labels_; }
    // "Sorry! Better luck next time!" when nothing was won, else null.
    const std::shared_ptr<engine::TextField>& sorryText() const { return sorry_; }
    // The three lines beside the multiplier's badge, else null.
    const std::shared_ptr<engine::TextField>& winningsText() const { return winnings_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }

    void destroy() override;

private:
    void addTitle(float backgroundHeight);
    void addColumns(std::uint32_t labelColor);
    void addSorry(float backgroundWidth, std::uint32_t labelColor);
    void addMultiplierNote(int multiplier, float backgroundWidth, float backgroundHeight);
    void addCloseButton(float backgroundHeight, std::uint32_t color);

    std::vector<Column> columns_;
    std::vector<std::shared_ptr<engine::TextField>> labels_;
    std::shared_ptr<engine::TextField> sorry_;
    std::shared_ptr<engine::TextField> winnings_;
    std::shared_ptr<engine::Button> close_;
    engine::Subscription closePressed_;
};
