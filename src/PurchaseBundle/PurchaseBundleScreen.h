#pragma once

#include <memory>
#include <optional>
#include <string>

#include "PurchaseBundle/BundleInfo.h"
#include "dialogs/ModalDialog.h"
#include "engine/runtime/Lifetime.h"

class ActivityIndicator;
class BundleContentsRow;
struct StoreScreenDelegate;

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

// The limited-time bundle on sale: what it holds, the saving, the time left and one button with
// the store's price. The play state and the lobby open it for the player model's sale (the lobby
// through its dialog queue), set themselves as its delegate, its onCloseComplete and the closing
// animation that shrinks it into the sale chest's place, and answer purchaseBundleCompleted. A
// bought bundle closes it at once, without that animation and without onCloseComplete.
class PurchaseBundleScreen : public ModalDialog {
public:
    static constexpr float kTitleY = -80.0f;
    static constexpr float kCountdownAboveBottom = 18.0f;
    // Its 100-point box ends 15 points inside the panel's right edge, clear of the frame.
    static constexpr engine::Point kDiscountAt{135.0f, 60.0f};
    static constexpr float kCloseInset = 10.0f;
    static constexpr float kContentsY = -20.0f;
    static constexpr float kBuyButtonY = 60.0f;
    static constexpr double kCountdownSeconds = 0.25;
    static constexpr double kSheenDelay = 0.6;
    static constexpr double kShrinkSeconds = 0.5;

    // Takes the player model's sale, which the owner has made sure exists, and marks it presented.
    PurchaseBundleScreen();
    // Built, then the store is asked for the price.
    static std::shared_ptr<PurchaseBundleScreen> create();

    // The owner's closing animation: the panel flies to the spot (the sale chest's place in the
    // dialog's parent) while it shrinks to nothing.
    void shrinkIntoOnClose(engine::Point spot);

    // "Save 25%!": the saving as a percentage with at most two decimals and no trailing zeros.
    static std::string discountText(double discount);

    // None only when the owner opened it without a sale: then it closes as it shows.
    const std::optional<BundleInfo>& bundleSale() const { return bundleSale_; }
    const std::shared_ptr<engine::TextField>& countdown() const { return countdown_; }
    const std::shared_ptr<engine::TextField>& discountLabel() const { return discount_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    // None until the price has arrived.
    const std::shared_ptr<engine::Button>& purchaseButton() const { return purchaseButton_; }
    const std::shared_ptr<BundleContentsRow>& contents() const { return contents_; }
    bool isBuying() const { return waitIndicator_ != nullptr; }

    void destroy() override;

private:
    void build();
    void askForPrice();
    void onPriced();
    void addPurchaseButton();
    void updateCountdown();
    void purchase();
    void onPurchaseSucceeded();
    void hideIndicators();
    void closeScreen(bool animated);
    std::shared_ptr<StoreScreenDelegate> owner() const;

    std::optional<BundleInfo> bundleSale_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::TextField> countdown_;
    std::shared_ptr<engine::TextField> discount_;
    std::shared_ptr<engine::Button> close_;
    std::shared_ptr<engine::Button> purchaseButton_;
    std::shared_ptr<BundleContentsRow> contents_;
    std::shared_ptr<ActivityIndicator> waitIndicator_;
    std::shared_ptr<ActivityIndicator> processingIndicator_;
    engine::Subscription closeTapped_;
    engine::Subscription buyTapped_;
    engine::Lifetime countdownTimer_;
    engine::Lifetime alive_;
};
