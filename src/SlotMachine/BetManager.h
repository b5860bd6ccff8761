#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine
class ISlotMachine;

// The bet controls of the play screen: "Bet" steps through the machine's allowed bets per line
// and "Lines" through 1 to 9 played lines, each wrapping round; both tell the owner. While the
// owner has the bets locked (a spin is pending) taps change nothing. Built and owned by the play
// state.
class BetManager : public engine::Sprite {
public:
    static constexpr int kMaxLines = 9;
    static constexpr double kMessageFadeSeconds = 0.5;
    static constexpr double kMessageShownSeconds = 2.0;
    static constexpr float kMessageRise = -20.0f;

    explicit BetManager(std::weak_ptr<ISlotMachine> slotMachine);
    static std::shared_ptr<BetManager> create(std::weak_ptr<ISlotMachine> slotMachine) {
        return std::make_shared<BetManager>(std::move(slotMachine));
    }
    // Why a machine with these allowed bets cannot be played (it offers no positive bet), or none.
    static std::optional<std::string> refusalFor(const std::vector<std::int64_t>& betAmounts);

    std::weak_ptr<ISlotMachine> slotMachine;
    // Taps are ignored while set; the owner sets it for a pending spin. The buttons keep their look.
    bool betsLocked = false;

    const std::vector<std::int64_t>& betOptions() const { return betOptions_; }
    std::size_t selectedBetOptionIndex() const { return selectedBetOptionIndex_; }
    // 0 when the machine offers no bet.
    std::int64_t betAmount() const;
    int lineAmount() const { return lineAmount_; }
    std::int64_t totalBet() const { return betAmount() * lineAmount_; }
    // Also greys the buttons out or back in.
    void setBetsLocked(bool locked);

    void adjustBetAmount();
    void adjustLineAmount();

    void destroy() override;

private:
    std::shared_ptr<engine::Button> makeButton(const char* caption, float x, float captionInset,
                                               float valueInset, std::shared_ptr<engine::TextField>& value);
    void showUnlockMessage();

    std::vector<std::int64_t> betOptions_;
    std::size_t selectedBetOptionIndex_ = 0;
    int lineAmount_ = kMaxLines;
    std::shared_ptr<engine::Button> betButton_;
    std::shared_ptr<engine::Button> linesButton_;
    std::shared_ptr<engine::TextField> betLabel_;
    std::shared_ptr<engine::TextField> linesLabel_;
    EventSubscription betTapped_;
    EventSubscription linesTapped_;
};
