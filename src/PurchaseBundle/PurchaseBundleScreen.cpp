/*
 * Runs the sale dialog from opening to purchase. The constructor copies the player model's sale
 * and builds the fixed parts; create() then asks the store for the price and starts the countdown,
 * and the buy button and contents appear only once the price is in. A purchase covers the screen
 * with indicators until the store answers, then tells the delegate and closes. Store answers and
 * timers can arrive late, so they are tied to lifetimes that destroy() ends.
 */
#include "PurchaseBundle/PurchaseBundleScreen.h"

#include <cmath>
#include <cstdio>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "PurchaseBundle/BundleContentsRow.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PaymentHelper.h"
#include "widgets/ActivityIndicator.h"

namespace {

constexpr std::string_view kLogPrefix = "PurchaseBundleScreen";
// A yellow tint turns the slate face olive: the price sits on a yellow face of its own, dark and
// without the stroke that would blur it on the light face.
constexpr const char* kBuyFace = "button_blank_yellow";

// The pivot is moved to the centre, so the positions given to these labels are their middles, and
// autoscaling fits longer text into the box.
std::shared_ptr<engine::TextField> label(float width, float height, const std::string& text,
                                         std::string_view font, float size, std::uint32_t color) {
    auto field = engine::TextField::create(width, height, text, std::string(font), size, color);
    field->setHorizontalAlign(engine::HorizontalAlign::Center);
    field->setAutoScale(true);
    field->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*field);
    return field;
}

}  // namespace

PurchaseBundleScreen::PurchaseBundleScreen() {
    auto& user = UserInfo::getInstance();
    if (!user.bundleSale) {
        engine::Log::debug(kLogPrefix, "opened without a sale");
        return;
    }
    // Marked before the copy below, so both the model's sale and the screen's own carry the flag.
    // The copy keeps the bundle readable here after the model's sale is gone.
    user.bundleSale->hasBeenPresentedModally = true;
    bundleSale_ = user.bundleSale;
    build();
}

std::shared_ptr<PurchaseBundleScreen> PurchaseBundleScreen::create() {
    auto screen = std::make_shared<PurchaseBundleScreen>();
    // Without a sale nothing was built, so there is no countdown label to update and no bundle to
    // price.
    if (screen->bundleSale_) {
        // The store may answer inside the call, so the screen is whole before it asks.
        screen->askForPrice();
        GameServices::juggler().repeatingCall(screen->countdownTimer_.token(), kCountdownSeconds,
                                              [raw = screen.get()] { raw->updateCountdown(); });
    }
    return screen;
}

void PurchaseBundleScreen::shrinkIntoOnClose(engine::Point spot) {
    const std::weak_ptr<engine::Sprite> layer = baseLayer();
    // Runs at closing time, not now. It holds the panel weakly, so the stored function does not
    // keep it alive, and gives no tween if the panel is gone. The tween is returned paused and
    // does not start by itself.
    closeAnimation = [layer, spot]() -> std::shared_ptr<engine::Tween> {
        const auto panel = layer.lock();
        if (!panel) {
            return nullptr;
        }
        return GameServices::juggler()
            .tween(panel, kShrinkSeconds, engine::Ease::sineOut)
            .moveTo(spot.x, spot.y)
            .scaleTo(0.0f)
            .paused();
    };
}

std::string PurchaseBundleScreen::discountText(double discount) {
    // Rounds to two decimals: 0.4 becomes 40 and prints as "40.00". Stripping zeros stops at the
    // point, leaving "40.", and dropping the point leaves "40", so the zero of 40 itself survives.
    const double percent = std::round(discount * 100.0 * 100.0) / 100.0;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", percent);
    std::string text = digits;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
        text.pop_back();
    }
    // A tiny negative discount such as -0.00001 rounds to negative zero and arrives here as "-0".
    return "Save " + (text == "-0" ? std::string("0") : text) + "%!";
}

void PurchaseBundleScreen::build() {
    background_ = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background_);
    addChild(background_);
    // The background is centred on the origin, so the panel's edges lie at plus and minus half of
    // these sizes.
    const float width = background_->width();
    const float height = background_->height();

    auto title = label(300.0f, 40.0f, "Limited Time Bundle!", GameConstants::FONT_CANDAL_SHADOW_STROKE, 28.0f,
                       GameConstants::COLOR_PLATINUM);
    title->setY(kTitleY);
    addChild(title);

    countdown_ = label(300.0f, 20.0f, "", GameConstants::FONT_HELVETICA_SMALL, 10.0f, 0x000000);
    countdown_->setY(height / 2.0f - kCountdownAboveBottom);
    addChild(countdown_);

    discount_ = label(100.0f, 40.0f, discountText(bundleSale_->discount()),
                      GameConstants::FONT_CANDAL_SHADOW_STROKE, 20.0f, GameConstants::COLOR_PLATINUM);
    discount_->setPosition(kDiscountAt.x, kDiscountAt.y);
    addChild(discount_);

    close_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*close_);
    // Half the button's size is added to the inset because its pivot is its centre; its outer
    // edges end up 10 points inside the panel's top right corner.
    close_->setPosition(width / 2.0f - kCloseInset - close_->width() / 2.0f,
                        -height / 2.0f + kCloseInset + close_->height() / 2.0f);
    addChild(close_);
    closeTapped_ =
        close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { closeScreen(true); });
}

void PurchaseBundleScreen::askForPrice() {
    // The callbacks capture this without owning it, so they are bound to alive_, which destroy()
    // invalidates.
    const engine::OwnerToken owner = alive_.token();
    PaymentControllerFactory::GetPaymentController().getProductDetails(
        {bundleSale_->bundleId()}, engine::boundTo(owner, [this] { onPriced(); }),
        engine::boundTo(owner, [] { engine::Log::debug(kLogPrefix, "no price: nothing to buy"); }));
}

void PurchaseBundleScreen::onPriced() {
    // The button doubles as the sign that the price has been handled: a second answer adds neither
    // another button nor another row.
    if (purchaseButton_) {
        return;
    }
    addPurchaseButton();
    contents_ = BundleContentsRow::create(bundleSale_->contents());
    contents_->setY(kContentsY);
    addChild(contents_);
}

void PurchaseBundleScreen::addPurchaseButton() {
    purchaseButton_ = engine::Button::create(Assets::GetTexture(kBuyFace));
    const float width = purchaseButton_->width();
    const float height = purchaseButton_->height();
    // A price missing from the helper leaves the label empty, but the button is still added.
    auto price = label(width - 6.0f, 30.0f,
                       PaymentHelper::getInstance().GetEntry(bundleSale_->bundleId()).value_or(""),
                       GameConstants::FONT_CANDAL_SHADOW, 18.0f, GameConstants::COLOR_GREY_DARK);
    // The label is a child of the button, so this is the button's middle measured from its own top
    // left corner.
    price->setPosition(width / 2.0f, height / 2.0f);
    purchaseButton_->addChild(price);
    GameDisplayHelpers::SetPivotPointToCenter(*purchaseButton_);
    purchaseButton_->setY(kBuyButtonY);
    addChild(purchaseButton_);
    buyTapped_ =
        purchaseButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { purchase(); });
    // The callback reads purchaseButton_ only when the delay ends, so it hangs on alive_ and does
    // not outlast destroy().
    GameServices::juggler().delayedCall(alive_.token(), kSheenDelay,
                                        [this] { GameDisplayHelpers::addSheen(purchaseButton_); });
}

void PurchaseBundleScreen::updateCountdown() {
    const std::int64_t left = bundleSale_->secondsRemaining();
    // Stops further ticks, but this last one still writes the label, with the time held at zero.
    // At exactly 0 the timer goes on, because the sale counts as over only below zero.
    if (left < 0) {
        countdownTimer_.invalidate();
    }
    countdown_->setText("Offer valid for the next: " +
                        GameHelpers::getTimeStringFromSeconds(std::max<std::int64_t>(left, 0)));
}

void PurchaseBundleScreen::purchase() {
    // isBuying() is true while waitIndicator_ is set, so a second tap during a purchase does
    // nothing.
    if (isBuying() || isClosing()) {
        return;
    }
    // Over the whole screen, close button included, until the store answers.
    waitIndicator_ = ActivityIndicator::create();
    // The qualified name calls Sprite's own addChild even where a derived class has its version.
    // The indicator has to be set before the store is asked, since an answer may come inside that
    // call and must find it to clear it.
    engine::Sprite::addChild(waitIndicator_);
    processingIndicator_ = ActivityIndicator::create("Processing");
    engine::Sprite::addChild(processingIndicator_);
    engine::Log::debug(kLogPrefix, "buying " + bundleSale_->bundleId());
    const engine::OwnerToken owner = alive_.token();
    // A failed purchase only takes the indicators down, so the screen stays open and the player
    // can try again.
    PaymentControllerFactory::GetPaymentController().makePurchase(
        bundleSale_->bundleId(), engine::boundTo(owner, [this] { onPurchaseSucceeded(); }),
        engine::boundTo(owner, [this] { hideIndicators(); }));
}

void PurchaseBundleScreen::onPurchaseSucceeded() {
    const auto self = shared_from_this();  // the owner may let go of the screen in its answer
    // The delegate hears first, while the screen still holds the sale it is passed. The indicators
    // go last, so isBuying() stays true through the answer and the start of closing.
    if (const auto answers = owner(); answers && answers->purchaseBundleCompleted) {
        answers->purchaseBundleCompleted(*bundleSale_);
    }
    closeScreen(false);
    hideIndicators();
}

void PurchaseBundleScreen::hideIndicators() {
    // Loops over the addresses of the members so that each can be reset, which also ends
    // isBuying(). Null ones are skipped, so destroy() can call this again after a purchase has
    // already cleared them.
    for (auto* indicator : {&processingIndicator_, &waitIndicator_}) {
        if (*indicator) {
            (*indicator)->removeFromParent();
            (*indicator)->destroy();
            indicator->reset();
        }
    }
}

// A sale that is over (run out, or bought just now) has no chest to fly into: the screen drops away.
void PurchaseBundleScreen::closeScreen(bool animated) {
    auto& user = UserInfo::getInstance();
    // Evaluated before the test, so the choice rests on the sale's state at closing rather than at
    // opening.
    user.evaluateBundleExpiration();
    if (!user.bundleSale) {
        closeAnimation = nullptr;
    }
    dismissDialog(animated);
}

std::shared_ptr<StoreScreenDelegate> PurchaseBundleScreen::owner() const {
    // Null when there is no delegate or when it is of another type, so callers have to check.
    return std::dynamic_pointer_cast<StoreScreenDelegate>(delegate());
}

void PurchaseBundleScreen::destroy() {
    // The lifetimes end before anything they use is released, so no bound callback is left to
    // reach a cleared member.
    alive_.invalidate();
    countdownTimer_.invalidate();
    closeTapped_.cancel();
    buyTapped_.cancel();
    setDelegate({});
    hideIndicators();
    // Null if no price ever came. Animations on the button, such as its sheen, are removed from
    // the juggler before the button is let go.
    if (purchaseButton_) {
        GameServices::juggler().removeAllOf(purchaseButton_);
        purchaseButton_->removeFromParent(true);
        purchaseButton_.reset();
    }
    contents_.reset();
    close_.reset();
    countdown_.reset();
    discount_.reset();
    background_.reset();
    // The base class goes last, after the screen has dropped its own listeners and children.
    ModalDialog::destroy();
}
