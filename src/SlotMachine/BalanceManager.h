#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "SlotMachine/BalanceCoinFlyIn.h"
#include "SlotMachine/BalanceManagerDelegate.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "widgets/CoinTarget.h"

namespace engine {
class Button;
class DelayedCall;
class Image;
class TextField;
class Timeline;
}  // namespace engine
class IncrementingTextField;
struct CreditBonusResult;
struct DatabaseError;

// The credit balance bar of the heads-up display, in play and in the lobby; its owner (the
// state) places it, sets itself as delegate and destroys it with itself.
//
// It shows a value of its own that moves toward the player's true balance (less a spin's cost
// while that is shown as spent) and never counts down on its own; it counts down to the timed
// credit bonus and, once that is due, pulses its collect button; it sends the two collect
// commands for the collect dialog; and it is where every flying coin of the game lands.
class BalanceManager : public engine::Sprite, public CoinTarget {
public:
    static constexpr double kTickSeconds = 0.25;
    static constexpr double kRollUpSeconds = 0.5;
    static constexpr float kCoinScale = 0.8f;

    BalanceManager();
    static std::shared_ptr<BalanceManager> create() { return std::make_shared<BalanceManager>(); }

    void setDelegate(std::weak_ptr<BalanceManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<BalanceManagerDelegate> delegate() const { return delegate_.lock(); }

    // The balance the label moves toward: the player's credits, less the spent amount while a
    // spin's cost is shown.
    std::int64_t getUserInfoCreditBalanceAdjForDeduction() const;
    // The value the label shows or is counting to.
    std::int64_t creditBalance() const { return creditBalance_; }
    bool deductionSimulated() const { return deductionSimulated_; }
    std::int64_t deductionSimulatedAmount() const { return deductionSimulatedAmount_; }

    // Shows the target at once.
    void updateWithBalance();
    // Counts up to the target over 0.5 s when below it, else shows it at once.
    void balanceRollUp() override;
    // One more credit, never past the target.
    void balanceUpTick() override;
    // A spin's cost (negative) shown as spent, with the falling tag.
    void modifyBalanceByAmount(std::int64_t amount);
    // The spent amount ends; the label stays as it is.
    void clearDeductionSimulation();
    // The coins of a spin's line wins.
    void flyCoinsIn(const std::vector<CoinGroup>& groups);
    void enableButtons();
    void disableButtons();

    engine::Point getCoinLocation() const override;
    float getCoinScale() const override;

    // The collect commands of the timed bonus and of the limited bonus.
    void collectCredits();
    void collectBonus();

    void destroy() override;

    // What the screen shows, for the tests and the demo scene.
    const std::shared_ptr<engine::TextField>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<IncrementingTextField>& balanceLabel() const { return balanceLabel_; }
    const std::shared_ptr<engine::Button>& creditAddButton() const { return creditAddButton_; }
    const std::shared_ptr<engine::Button>& creditCollectButton() const { return creditCollectButton_; }
    const std::shared_ptr<engine::Image>& coinIcon() const { return coinIcon_; }
    bool collectButtonGlowing() const { return collectButtonGlowing_; }
    const BalanceCoinFlyIn& coinFlyIn() const { return coinFlyIn_; }

private:
    enum class Bonus { Timed, Limited };

    void buildPanel();
    void buildButtons();
    std::shared_ptr<engine::Button> makeGoldButton(const char* iconName);
    void showAtOnce(std::int64_t value);
    void onTick();
    void showDue();
    void showCounting(std::int64_t secondsLeft);
    void startGlow();
    void stopGlow();
    void onCreditAddButtonTouched();
    void collect(Bonus bonus, bool afterError);
    void onCollectComplete(Bonus bonus, bool afterError, const CreditBonusResult& result);
    void onCollectError(Bonus bonus, const DatabaseError& error);
    void showRetriedReward(Bonus bonus, std::int64_t amount);

    std::weak_ptr<BalanceManagerDelegate> delegate_;
    std::int64_t creditBalance_ = 0;
    bool deductionSimulated_ = false;
    std::int64_t deductionSimulatedAmount_ = 0;
    bool collectButtonGlowing_ = false;
    bool destroyed_ = false;

    std::shared_ptr<engine::Image> strip_;
    std::shared_ptr<engine::TextField> titleLabel_;
    std::shared_ptr<engine::Image> coinIcon_;
    std::shared_ptr<IncrementingTextField> balanceLabel_;
    std::shared_ptr<engine::Button> creditAddButton_;
    std::shared_ptr<engine::Button> creditCollectButton_;
    std::shared_ptr<engine::Timeline> glowTimeline_;
    std::shared_ptr<engine::DelayedCall> tick_;

    // Everything that fires later is bound to this, and destroy cuts it.
    engine::Lifetime alive_;
    BalanceCoinFlyIn coinFlyIn_;
    std::vector<engine::Subscription> subscriptions_;
    engine::Subscription firstShown_;
};
