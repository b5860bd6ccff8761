#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "widgets/CoinFlyOutSettings.h"

class BalanceManager;
class CoinFlyOut;

namespace engine {
class Button;
class TextField;
}  // namespace engine

// The frame every purchase result shares: the wide panel over a lightly dimmed screen, its title
// at the top, and the green "Sweet!" at the bottom, which rolls the balance bar up and closes;
// coins still in the air then tick nothing more. The dialogs built on it add what was bought
// between the two and may fly coins into the bar.
//
// The owner of a store screen builds one in answer to a purchase and adds it over its screen;
// the dialog destroys itself at the end of its closing slide. The bar is held weakly and let go
// on "Sweet!" and in destroy, so nothing ticks it after that.
class PurchaseResultPanel : public ModalDialog {
public:
    static constexpr float kBackgroundOpacity = 0.2f;
    static constexpr float kTitleY = -80.0f;
    static constexpr float kButtonAboveBottom = 10.0f;

    ~PurchaseResultPanel() override;

    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::Button>& sweetButton() const { return sweet_; }

    void destroy() override;

protected:
    PurchaseResultPanel(const std::string& title, const std::shared_ptr<BalanceManager>& balanceManager);

    float panelHalfWidth() const { return panelHalfWidth_; }
    // Flies the coins into the bar handed over; without one nothing flies.
    void flyCoins(const CoinFlyOutSettings& settings, std::int64_t amount);

private:
    void addTitle(const std::string& text);
    void addSweetButton(float panelHeight);
    void onSweet();

    std::weak_ptr<BalanceManager> balanceManager_;
    std::unique_ptr<CoinFlyOut> flyOut_;
    float panelHalfWidth_ = 0.0f;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::Button> sweet_;
    engine::Subscription sweetPressed_;
};
