/*
 * Assembles one tappable package around a button centred on the sprite's origin, so the picture
 * and labels are placed by offsets from the button's scaled half-width. The button comes first in
 * the constructor because both later steps read that width. A tap runs the stored callback with
 * the product; the sheen runs later through the shared juggler. Tearing down cuts both of these
 * before the children are let go.
 */
#include "InAppPurchaseManager/PurchasePowerupOption.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/PowerupImage.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

// Wider than the picture, so the amount and the price never meet; the column step leaves room.
constexpr float kButtonWidth = 180.0f;
constexpr float kPictureInset = 17.0f;
constexpr float kBadgeScale = 0.55f;
constexpr float kAmountLeft = 31.0f;
constexpr float kAmountWidth = 70.0f;
constexpr float kLabelGap = 3.0f;
constexpr float kPriceInset = 10.0f;
// With the values here 180 - 31 - 70 - 3 - 10 leaves 66, so a wider amount narrows the price
// instead of running into it.
constexpr float kPriceWidth = kButtonWidth - kAmountLeft - kAmountWidth - kLabelGap - kPriceInset;
constexpr float kLabelHeight = 30.0f;
constexpr float kLabelSize = 18.0f;

bool isCredits(const ProductInformation& product) {
    return product.productType == GameConstants::CREDITS;
}

std::shared_ptr<engine::TextField> label(float width, const std::string& text,
                                         engine::HorizontalAlign align) {
    auto field =
        engine::TextField::create(width, kLabelHeight, text, std::string(GameConstants::FONT_CANDAL_SHADOW),
                                  kLabelSize, PurchasePowerupOption::kCaptionColor);
    field->setAutoScale(true);
    field->setHorizontalAlign(align);
    // The label lies over the button, so it must let touches through.
    field->setTouchable(false);
    return field;
}

}  // namespace

PurchasePowerupOption::PurchasePowerupOption(ProductInformation product, Selected onOptionSelected)
    : product_(std::move(product)), onOptionSelected_(std::move(onOptionSelected)) {
    button_ = engine::Button::create(Assets::GetTexture(kButtonFace));
    GameDisplayHelpers::SetPivotPointToCenter(*button_);
    // The width read here is still unscaled: a face 120 wide gets 1.5 and ends at 180, its height
    // unchanged.
    button_->setScaleX(kButtonWidth / button_->width());
    addChild(button_);
    pressed_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        // The screen may close on a purchase it answers at once; the option outlives the call.
        const auto self = shared_from_this();
        // Runs a copy, because destroy() clears the member and may be reached from inside this
        // very call.
        if (const auto selected = onOptionSelected_) {
            selected(product_);
        }
    });
    addPicture();
    addLabels();
}

void PurchasePowerupOption::addPicture() {
    const float left = -button_->width() / 2.0f + kPictureInset;
    if (isCredits(product_)) {
        auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
        GameDisplayHelpers::SetPivotPointToCenter(*coin);
        coin->setX(left);
        coin->setTouchable(false);
        addChild(coin);
        return;
    }
    auto badge = PowerupImage::imageFromPowerupType(product_.productType);
    badge->setScale(kBadgeScale);
    badge->setX(left);
    badge->setTouchable(false);
    addChild(badge);
}

void PurchasePowerupOption::addLabels() {
    const std::string amount = GameHelpers::AddCommas(static_cast<double>(product_.itemAmount));
    amount_ = label(kAmountWidth, isCredits(product_) ? amount : "x" + amount, engine::HorizontalAlign::Left);
    amount_->setPosition(-button_->width() / 2.0f + kAmountLeft, -kLabelHeight / 2.0f);
    addChild(amount_);

    // The price is read once, here, so it must be in the product before the option is created.
    price_ = label(kPriceWidth, product_.itemPrice.value_or(""), engine::HorizontalAlign::Right);
    // On a button 180 wide the amount spans -59 to 11 and the price 14 to 80, which keeps the gap
    // of 3.
    price_->setPosition(button_->width() / 2.0f - kPriceInset - kPriceWidth, -kLabelHeight / 2.0f);
    addChild(price_);
}

void PurchasePowerupOption::addSheenForSize(int forSize) {
    // Tied to sheen_, which destroy() invalidates, so a pending call never meets a button that is
    // gone.
    GameServices::juggler().delayedCall(sheen_.token(), kSheenDelaySeconds, [this, forSize] {
        GameDisplayHelpers::addSheen(button_, forSize == 2 ? 2 : 1);
    });
}

void PurchasePowerupOption::destroy() {
    pressed_.cancel();
    sheen_.invalidate();
    onOptionSelected_ = nullptr;
    if (button_) {
        // The sheen's repetition is bound to the button; it ends with it.
        GameServices::juggler().removeAllOf(button_);
        button_.reset();
    }
    amount_.reset();
    price_.reset();
    engine::Sprite::destroy();
}
