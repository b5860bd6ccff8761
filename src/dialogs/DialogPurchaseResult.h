#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/PurchaseResultPanel.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;

namespace engine {
class DisplayObject;
class Image;
class TextField;
}  // namespace engine

// What the purchase complete and purchase initiated dialogs share inside the result's frame (see
// PurchaseResultPanel): the bought goods (a spinning coin for credits, flying into the balance
// bar when one is given; the powerup badge otherwise) and the message. The two differ only in
// their texts and the size of the message field.
class DialogPurchaseResult : public PurchaseResultPanel {
public:
    static constexpr float kCoinX = -75.0f;
    static constexpr float kCoinScale = 2.0f;
    static constexpr float kBadgeX = -90.0f;
    static constexpr float kPowerupMessageX = -50.0f;
    // The coin's turn: it rests, narrows to nothing and widens back, one second each.
    static constexpr double kSpinRestSeconds = 1.0;
    static constexpr double kSpinTurnSeconds = 1.0;

    const std::shared_ptr<engine::TextField>& message() const { return message_; }
    // Null for a powerup.
    const std::shared_ptr<engine::Image>& coin() const { return coin_; }
    // Null for credits.
    const std::shared_ptr<engine::DisplayObject>& badge() const { return badge_; }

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
    void addMessage(const Texts& texts, bool credits);

    std::shared_ptr<engine::TextField> message_;
    std::shared_ptr<engine::Image> coin_;
    std::shared_ptr<engine::DisplayObject> badge_;
    engine::Lifetime spin_;
};
