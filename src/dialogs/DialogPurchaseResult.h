#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "widgets/CoinFlyOut.h"

class BalanceManager;

namespace engine {
class Button;
class DisplayObject;
class Image;
class TextField;
class Timeline;
}  // namespace engine

// What the purchase complete and purchase initiated dialogs share: the wide panel with its title,
// the bought goods (a spinning coin for credits, flying into the balance bar when one is given;
// the powerup badge otherwise), the message and the green "Sweet!", which rolls the bar up and
// closes. The two differ only in their texts and the size of the message field.
//
// The owner of a store screen builds one in answer to a purchase and adds it over its screen;
// the dialog destroys itself at the end of its closing slide. The bar is held weakly and let go
// on "Sweet!" and in destroy, so nothing ticks it after that.
class DialogPurchaseResult : public ModalDialog {
public:
    static constexpr float kBackgroundOpacity = 0.2f;
    static constexpr float kTitleY = -80.0f;
    static constexpr float kCoinX = -75.0f;
    static constexpr float kCoinScale = 2.0f;
    static constexpr float kBadgeX = -90.0f;
    static constexpr float kPowerupMessageX = -50.0f;
    static constexpr float kButtonAboveBottom = 10.0f;
    // The coin's turn: it rests, narrows to nothing and widens back, one second each.
    static constexpr double kSpinRestSeconds = 1.0;
    static constexpr double kSpinTurnSeconds = 1.0;

    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::TextField>& message() const { return message_; }
    // Null for a powerup.
    const std::shared_ptr<engine::Image>& coin() const { return coin_; }
    // Null for credits.
    const std::shared_ptr<engine::DisplayObject>& badge() const { return badge_; }
    const std::shared_ptr<engine::Button>& sweetButton() const { return sweet_; }

    void destroy() override;

protected:
    struct Texts {
        std::string title;
        std::string message;
        float messageWidth;
        float messageHeight;
    };

    DialogPurchaseResult(const std::string& productType, std::int64_t amount,
                         const std::shared_ptr<BalanceManager>& balanceManager, const Texts& texts);

    static bool isCredits(const std::string& productType);
    // The powerup's factor (2 to 5); 0 for a type that is no powerup.
    static int factorOf(const std::string& productType);

private:
    void addCoin();
    void spinCoin();
    void addBadge(const std::string& productType);
    void addMessage(const Texts& texts, bool credits, float panelHalfWidth);
    void addSweetButton(float backgroundHeight);
    void onSweet();

    std::weak_ptr<BalanceManager> balanceManager_;
    CoinFlyOut flyOut_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> message_;
    std::shared_ptr<engine::Image> coin_;
    std::shared_ptr<engine::DisplayObject> badge_;
    std::shared_ptr<engine::Button> sweet_;
    engine::Subscription sweetPressed_;
    engine::Lifetime spin_;
};
