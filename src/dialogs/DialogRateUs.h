#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;

namespace engine {
class Button;
class TextField;
}  // namespace engine

// "Rate us 5 stars!": once per app version the game offers credits for a rating in the app
// store. "Rate It!" asks the server for the reward ("SUBMIT_RATE_REWARD"); with credits given the
// store page opens outside the game and, 5 s later, the balance bar rolls up and the dialog
// thanks the player. No credits, a failed request, "Close" and the corner button close it; every
// way out marks this version's prompt done, runs `completionBlock` and rolls the bar up.
//
// The play state opens it over the machine after a quiet spin, the developer menu without a bar.
// The reply and the thank-you are bound to the dialog's open life: once it has closed (or been
// destroyed) a late reply closes nothing again, opens no link and schedules nothing, so
// `completionBlock` runs at most once.
class DialogRateUs : public ModalDialog {
public:
    static constexpr std::int64_t kCreditsToGive = 250;
    static constexpr double kThankYouDelay = 5.0;
    static constexpr int kCoinCount = 60;
    static constexpr float kBackgroundOpacity = 0.2f;

    explicit DialogRateUs(std::weak_ptr<BalanceManager> balanceManager = {});
    static std::shared_ptr<DialogRateUs> create(std::weak_ptr<BalanceManager> balanceManager = {}) {
        return std::make_shared<DialogRateUs>(std::move(balanceManager));
    }

    // What "Rate It!" does.
    void submitRating();

    std::function<void()> completionBlock;

    const std::shared_ptr<engine::Button>& rateButton() const { return rate_; }
    const std::shared_ptr<engine::Button>& thanksCloseButton() const { return thanksClose_; }
    const std::shared_ptr<engine::Button>& cornerButton() const { return corner_; }
    const std::shared_ptr<engine::TextField>& offerText() const { return offer_; }
    const std::shared_ptr<engine::Sprite>& coinPile() const { return coins_; }

    void destroy() override;

private:
    void build();
    void addCoinPile();
    void addButtons(float width, float height);
    void onRateReply(bool creditsGiven);
    void showThanks();
    void closeDialog();

    std::weak_ptr<BalanceManager> balanceManager_;
    bool closed_ = false;
    std::shared_ptr<engine::Sprite> coins_;
    std::shared_ptr<engine::TextField> offer_;
    std::shared_ptr<engine::Button> rate_;
    std::shared_ptr<engine::Button> thanksClose_;
    std::shared_ptr<engine::Button> corner_;
    engine::Subscription ratePressed_;
    engine::Subscription thanksClosePressed_;
    engine::Subscription cornerPressed_;
    // The server's answer and the 5-s thank-you; both end when the dialog closes.
    engine::Lifetime openLife_;
};
