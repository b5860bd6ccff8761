/*
 * Runs the store dialog from loading to the end of a purchase. Without given packages, control
 * passes from the server's product list through the price query to the layout; given packages go
 * straight to the layout. A tapped option starts the purchase, and the payment controller's answer
 * either closes the dialog or frees it for another try. The two indicator slots are shared by
 * these stages and cover the dialog while an answer is due.
 */
#include "InAppPurchaseManager/PurchasePowerupScreen.h"

#include <algorithm>

#include "Assets.h"
#include "Database.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "InAppPurchaseManager/PurchasePowerupOption.h"
#include "InAppPurchaseManager/StoreLayout.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "UserInfo.h"
#include "dialogs/DialogConfirmation.h"
#include "dialogs/DialogConfirmationDelegate.h"
#include "engine/animation/BoundCallback.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PaymentHelper.h"
#include "widgets/ActivityIndicator.h"

namespace {

constexpr std::string_view kLogPrefix = "PurchasePowerupScreen";
constexpr float kTitleWidth = 300.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleSize = 28.0f;
constexpr float kAskFriendsSize = 16.0f;

}  // namespace

PurchasePowerupScreen::PurchasePowerupScreen(std::string productType,
                                             std::optional<std::vector<ProductInformation>> packages)
    : productType_(std::move(productType)), packageLayer_(engine::Sprite::create()) {
    // Must come before either branch, since the layout measures the panel and moves the close
    // button.
    buildPanel();
    // An empty list still counts as given: nothing is loaded and no option appears.
    if (packages) {
        products_ = std::move(*packages);
        layoutPackages();
    } else {
        startLoading();
    }
}

bool PurchasePowerupScreen::sellsCredits() const {
    return productType_ == GameConstants::CREDITS;
}

void PurchasePowerupScreen::buildPanel() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    if (sellsCredits()) {
        panel_ = engine::Image::create(Assets::GetTexture("dialog_bg_huge"));
        // The inset of 12 is shared by both sides, 6 each. The scale is uniform, so the height
        // follows the width.
        panel_->setScale((screen.width - kCreditsPanelInset) / panel_->width());
        // Positions count from the screen's centre, so taking off half the height puts the panel's
        // top 48 below the screen's top edge.
        panel_->setPosition(-panel_->width() / 2.0f, kCreditsPanelTop - screen.height / 2.0f);
    } else {
        panel_ = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
        panel_->setPosition(-panel_->width() / 2.0f, -panel_->height() / 2.0f);
    }
    addChild(panel_);

    title_ = engine::TextField::create(
        kTitleWidth, kTitleHeight, sellsCredits() ? "Get More Credits!" : "Get More Powerups!",
        std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize, GameConstants::COLOR_PLATINUM);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*title_);
    title_->setY(kTitleY);
    addChild(title_);

    addChild(packageLayer_);

    close_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*close_);
    // The pivot is the button's centre, so half its own size is added to keep its edges, not its
    // centre, 10 inside the panel's corner.
    close_->setPosition(panel_->x() + panel_->width() - kCloseInset - close_->width() / 2.0f,
                        panel_->y() + kCloseInset + close_->height() / 2.0f);
    addChild(close_);
    taps_.push_back(
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { dismissDialog(true); }));
}

void PurchasePowerupScreen::startLoading() {
    // Shown before the request goes out, so an answer that comes at once finds an indicator to
    // remove.
    showIndicator(waitIndicator_, {});
    const engine::OwnerToken owner = alive_.token();
    // Both callbacks hold a bare `this`; the owner token handed over with them is what keeps a
    // late answer from using it.
    auto arrived = [this](std::vector<ProductInformation> products) {
        onPackagesArrived(std::move(products));
    };
    // The dialog stays open without packages, and the player can close it.
    auto failed = [this](const DatabaseError& error) {
        engine::Log::debug(kLogPrefix, "no packages: code " + std::to_string(error.errorID));
        removeIndicator(waitIndicator_);
    };
    if (sellsCredits()) {
        Database::fetchProductIdentifiersForCredits(owner, arrived, failed);
    } else {
        Database::fetchProductIdentifiersForPowerup(owner, productType_, arrived, failed);
    }
}

void PurchasePowerupScreen::onPackagesArrived(std::vector<ProductInformation> products) {
    products_ = std::move(products);
    std::vector<std::string> skus;
    skus.reserve(products_.size());
    for (const auto& product : products_) {
        skus.push_back(product.productId);
    }
    const engine::OwnerToken owner = alive_.token();
    // The success callback carries no prices: layoutPackages() looks each one up in PaymentHelper
    // by product id. On failure no package is laid out, although products_ is filled.
    PaymentControllerFactory::GetPaymentController().getProductDetails(
        skus, engine::boundTo(owner, [this] { layoutPackages(); }), engine::boundTo(owner, [this] {
            engine::Log::debug(kLogPrefix, "the store gave no prices");
            removeIndicator(waitIndicator_);
        }));
}

void PurchasePowerupScreen::layoutPackages() {
    removeIndicator(waitIndicator_);
    // Sorting comes before the options are made, so options_ runs from the smallest amount to the
    // largest. Products with equal amounts keep the order they arrived in.
    std::stable_sort(products_.begin(), products_.end(),
                     [](const auto& a, const auto& b) { return a.itemAmount < b.itemAmount; });
    const engine::OwnerToken owner = alive_.token();
    for (auto& product : products_) {
        // Set before the option is created, because the option takes its own copy of the product
        // and writes the price label in its constructor.
        product.itemPrice = PaymentHelper::getInstance().GetEntry(product.productId);
        options_.push_back(PurchasePowerupOption::create(
            product, engine::boundTo(owner, [this](const ProductInformation& chosen) { purchase(chosen); })));
    }
    // The options share one button face, so the first one's height and width stand for the whole
    // list.
    const float optionHeight = options_.empty() ? 0.0f : options_.front()->button()->height();
    const StoreLayout layout(sellsCredits(), optionHeight);
    const auto centres = layout.centres(options_.size());
    for (std::size_t i = 0; i < options_.size(); ++i) {
        options_[i]->setPosition(centres[i].x, centres[i].y);
        packageLayer_->addChild(options_[i]);
    }
    if (!options_.empty()) {
        // The reach is the farthest outer edge on either side of the centre: centres at -100 and
        // 100 with buttons 180 wide give 100 + 90 = 190.
        const auto [left, right] = std::minmax_element(
            centres.begin(), centres.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        const float halfOption = options_.front()->button()->width() / 2.0f;
        fitPackages(std::max(-left->x, right->x) + halfOption);
        // The last option holds the largest amount after the sort, so that one gets the wide,
        // repeating sheen.
        options_.back()->addSheenForSize(2);
    }
    if (sellsCredits()) {
        addAskFriends();
    }
}

// The packages may reach further from the centre than the panel: the powerup panel widens to
// hold them, and what still does not fit inside the screen's margins is shrunk about the centre.
void PurchasePowerupScreen::fitPackages(float reach) {
    const float screenWidth = GameDisplayHelpers::ScreenSize().width;
    // A reach of 190 needs 2 * (190 + 12) = 404.
    const float needed = 2.0f * (reach + kPackageMargin);
    if (!sellsCredits() && needed > panel_->width()) {
        const float width = std::min(needed, screenWidth - kCreditsPanelInset);
        // Dividing by the current scale gives the unscaled width, so the new scale replaces the
        // old one instead of multiplying it. The height is left alone.
        panel_->setScaleX(width / (panel_->width() / panel_->scaleX()));
        // A wider panel grows to the right from its left edge, so it is centred again and the
        // close button follows its new corner.
        panel_->setX(-panel_->width() / 2.0f);
        close_->setX(panel_->x() + panel_->width() - kCloseInset - close_->width() / 2.0f);
    }
    // On a screen 380 wide the panel above stops at 368, which leaves room for 184 - 12 = 172; a
    // reach of 190 then shrinks the layer to about 0.91. The smaller width counts, as a panel may
    // itself be wider than the screen.
    const float room = std::min(panel_->width(), screenWidth) / 2.0f - kPackageMargin;
    if (reach > room) {
        packageLayer_->setScale(room / reach);
    }
}

void PurchasePowerupScreen::addAskFriends() {
    askFriends_ =
        engine::Button::create(Assets::GetTexture(PurchasePowerupOption::kButtonFace), "Ask Friends");
    askFriends_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    askFriends_->setFontSize(kAskFriendsSize);
    askFriends_->setFontColor(PurchasePowerupOption::kCaptionColor);
    GameDisplayHelpers::SetPivotPointToCenter(*askFriends_);
    askFriends_->setY(kAskFriendsY);
    addChild(askFriends_);
    taps_.push_back(
        askFriends_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { askFriends(); }));
}

void PurchasePowerupScreen::purchase(const ProductInformation& product) {
    // A filled processing slot marks a purchase under way, so a second tap before the answer is
    // dropped.
    if (isClosing() || isFinished() || processingIndicator_) {
        return;
    }
    showIndicator(waitIndicator_, {});
    showIndicator(processingIndicator_, "Processing");
    engine::Log::debug(kLogPrefix, "buying " + product.productId);
    const engine::OwnerToken owner = alive_.token();
    // The product is copied into the callbacks because the reference belongs to the option, which
    // may be gone when the answer comes. The third callback ends in the same place as the first,
    // but reports the purchase as initiated.
    PaymentControllerFactory::GetPaymentController().makePurchase(
        product.productId, engine::boundTo(owner, [this, product] { onPurchaseSucceeded(product, false); }),
        engine::boundTo(owner, [this] { onPurchaseFailed(); }),
        engine::boundTo(owner, [this, product] { onPurchaseSucceeded(product, true); }));
}

void PurchasePowerupScreen::onPurchaseSucceeded(const ProductInformation& product, bool initiated) {
    // The owner usually lets go of the screen in its answer; the screen ends this call first.
    const auto self = shared_from_this();
    // Done before the owner is called, so neither a further store answer nor a tap on a package
    // can start anything while it reacts.
    alive_.invalidate();  // one answer per screen
    // The dialog closes below even when there is no owner or it has set no callback.
    if (const auto answers = owner(); answers && answers->purchaseCompleted) {
        answers->purchaseCompleted(product, initiated);
    }
    dismissDialog(false);
    // If the owner destroyed the screen in its answer, both slots are already empty and this does
    // nothing.
    hideIndicators();
}

void PurchasePowerupScreen::onPurchaseFailed() {
    engine::Log::debug(kLogPrefix, "the purchase did not go through");
    // Emptying the processing slot lets purchase() run again, and alive_ stays valid, so the
    // player can retry on the same screen.
    hideIndicators();
}

void PurchasePowerupScreen::askFriends() {
    if (UserInfo::getInstance().facebookEnabled()) {
        if (const auto answers = owner(); answers && answers->showFriendPicker) {
            answers->showFriendPicker();
        }
        return;
    }
    // Made at the first offer and used again for later ones. Its answer is bound to alive_, so it
    // is dropped once the screen has been destroyed or a purchase has succeeded.
    if (!offerAnswers_) {
        offerAnswers_ = std::make_shared<DialogConfirmationDelegate>();
        offerAnswers_->confirmReturnChooseFacebook = engine::boundTo(
            alive_.token(), [this](bool useFacebook) { confirmReturnChooseFacebook(useFacebook); });
    }
    auto offer = DialogConfirmation::create();
    offer->initWithFacebookFeatureList(true);
    offer->setDelegate(offerAnswers_);
    engine::Sprite::addChild(offer);  // over the whole screen, not inside the panel
}

void PurchasePowerupScreen::confirmReturnChooseFacebook(bool useFacebook) {
    const auto answers = owner();
    // Declining, or having nobody to start the log-in, leaves the user's flags as they were.
    if (!useFacebook || !answers || !answers->facebookLoginOptionSelected) {
        return;
    }
    auto& user = UserInfo::getInstance();
    // Both flags are set before the owner is told, so whatever it starts from the callback already
    // sees them.
    user.wantsToAskFriends = true;
    user.wantsToFacebook = true;
    answers->facebookLoginOptionSelected();
}

void PurchasePowerupScreen::showIndicator(std::shared_ptr<ActivityIndicator>& slot,
                                          const std::string& caption) {
    // A filled slot keeps its indicator and caption; a second one would replace the pointer and
    // leave the first on screen with nothing to remove it.
    if (slot) {
        return;
    }
    slot = ActivityIndicator::create(caption);
    engine::Sprite::addChild(slot);  // covers the screen, close button included
}

void PurchasePowerupScreen::hideIndicators() {
    removeIndicator(processingIndicator_);
    removeIndicator(waitIndicator_);
}

// Takes the slot by reference and empties it, since other methods read an empty slot as "none
// showing". Calling it on an empty slot is fine, which lets the clean-up paths overlap.
void PurchasePowerupScreen::removeIndicator(std::shared_ptr<ActivityIndicator>& indicator) {
    if (indicator) {
        indicator->removeFromParent();
        indicator->destroy();
        indicator.reset();
    }
}

std::shared_ptr<StoreScreenDelegate> PurchasePowerupScreen::owner() const {
    // Null when no delegate is set or it is of another type, so callers check the result as well
    // as the callback they want.
    return std::dynamic_pointer_cast<StoreScreenDelegate>(delegate());
}

void PurchasePowerupScreen::destroy() {
    // Cut first, so no server or store answer can arrive while the members below are being
    // emptied.
    alive_.invalidate();
    taps_.clear();
    setDelegate({});
    for (const auto& option : options_) {
        // Each option is destroyed explicitly, which cancels its tap and its pending sheen;
        // clearing the list would merely drop the references.
        option->destroy();
    }
    options_.clear();
    products_.clear();
    hideIndicators();
    offerAnswers_.reset();
    panel_.reset();
    title_.reset();
    close_.reset();
    askFriends_.reset();
    packageLayer_.reset();
    ModalDialog::destroy();
}
