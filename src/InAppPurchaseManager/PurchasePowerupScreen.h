#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InAppPurchaseManager/ProductInformation.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class Image;
class Sprite;
class TextField;
}  // namespace engine
class ActivityIndicator;
class PurchasePowerupOption;
struct DialogConfirmationDelegate;
struct StoreScreenDelegate;

// The store: the packages of credits, or of one powerup kind, with the build's store's prices;
// a tap buys one and the owner (a `StoreScreenDelegate` in the dialog's delegate) shows the
// result. The credits store also offers "Ask Friends". While packages load or a purchase runs, a
// wait indicator takes every touch; the payment controller's time limits and the transport's
// end every such wait, so the close button always comes back.
//
// The owner sets the delegate and an `onCloseComplete` that destroys the screen, and adds it. A
// confirmed purchase closes it at once without `onCloseComplete`: the owner lets go of it in its
// `purchaseCompleted`.
class PurchasePowerupScreen : public ModalDialog {
public:
    static constexpr float kCreditsPanelInset = 12.0f;
    static constexpr float kCreditsPanelTop = 48.0f;
    static constexpr float kTitleY = -80.0f;
    static constexpr float kCloseInset = 10.0f;
    static constexpr float kAskFriendsY = 130.0f;
    static constexpr float kPackageMargin = 12.0f;

    // Starts loading the packages from the game server. With `packages` (the headless look) those
    // are laid out at once instead, with the prices PaymentHelper holds.
    explicit PurchasePowerupScreen(std::string productType,
                                   std::optional<std::vector<ProductInformation>> packages = std::nullopt);
    static std::shared_ptr<PurchasePowerupScreen> create(
        std::string productType, std::optional<std::vector<ProductInformation>> packages = std::nullopt) {
        return std::make_shared<PurchasePowerupScreen>(std::move(productType), std::move(packages));
    }

    // Opened because a spin lacked credits: the store looks the same.
    void setStyleOutOfCredits() {}
    // The player's answer to the social log-in offered by "Ask Friends".
    void confirmReturnChooseFacebook(bool useFacebook);

    const std::string& productType() const { return productType_; }
    bool sellsCredits() const;
    const std::vector<std::shared_ptr<PurchasePowerupOption>>& options() const { return options_; }
    // Null while none shows.
    const std::shared_ptr<ActivityIndicator>& waitIndicator() const { return waitIndicator_; }
    const std::shared_ptr<ActivityIndicator>& processingIndicator() const { return processingIndicator_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    const std::shared_ptr<engine::Button>& askFriendsButton() const { return askFriends_; }
    const std::shared_ptr<engine::Image>& panel() const { return panel_; }
    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::Sprite>& packageLayer() const { return packageLayer_; }

    void destroy() override;

private:
    void buildPanel();
    void startLoading();
    void onPackagesArrived(std::vector<ProductInformation> products);
    void layoutPackages();
    void fitPackages(float reach);
    void addAskFriends();
    void purchase(const ProductInformation& product);
    void onPurchaseSucceeded(const ProductInformation& product, bool initiated);
    void onPurchaseFailed();
    void askFriends();
    void showIndicator(std::shared_ptr<ActivityIndicator>& slot, const std::string& caption);
    void hideIndicators();
    static void removeIndicator(std::shared_ptr<ActivityIndicator>& indicator);
    std::shared_ptr<StoreScreenDelegate> owner() const;

    std::string productType_;
    std::vector<ProductInformation> products_;
    std::vector<std::shared_ptr<PurchasePowerupOption>> options_;
    std::shared_ptr<engine::Image> panel_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::Button> close_;
    std::shared_ptr<engine::Button> askFriends_;
    std::shared_ptr<engine::Sprite> packageLayer_;
    std::shared_ptr<ActivityIndicator> waitIndicator_;
    std::shared_ptr<ActivityIndicator> processingIndicator_;
    std::shared_ptr<DialogConfirmationDelegate> offerAnswers_;
    std::vector<engine::Subscription> taps_;
    // Server and store answers are bound to this; destroy cuts it, so a late one reaches nobody.
    engine::Lifetime alive_;
};
