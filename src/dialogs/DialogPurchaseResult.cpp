/*
 * Fills the purchase panel with a picture and a message, both chosen by whether the product is
 * credits. Credits get a turning coin and send coins flying; other products get a powerup badge,
 * and the message moves over to make room for it. The coin's endless timeline is tied to spin_,
 * which destroy() invalidates before the pictures are released.
 */
#include "dialogs/DialogPurchaseResult.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "PowerupSelection/PowerupImage.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Timeline.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kMessageSize = 18.0f;
constexpr float kMessageInset = 14.0f;

}  // namespace

DialogPurchaseResult::DialogPurchaseResult(const std::string& productType, std::int64_t amount,
                                           const std::shared_ptr<BalanceManager>& balanceManager,
                                           const Texts& texts)
    : PurchaseResultPanel(texts.title, balanceManager) {
    const bool credits = isCredits(productType);
    if (credits) {
        addCoin();
    } else {
        addBadge(productType);
    }
    addMessage(texts, credits);
    if (credits) {
        flyCoins(CoinFlyOutSettings::purchase(), amount);
    }
}

bool DialogPurchaseResult::isCredits(const std::string& productType) {
    return productType == GameConstants::CREDITS;
}

// A type the definitions don't know gives 0 and no error.
int DialogPurchaseResult::factorOf(const std::string& productType) {
    const auto* powerup = MultiplierDefinitions::getInstance().getMultiplierByString(productType);
    return powerup ? powerup->multiplierFactor : 0;
}

void DialogPurchaseResult::addCoin() {
    coin_ = engine::Image::create(Assets::GetTexture("icon_coin"));
    GameDisplayHelpers::SetPivotPointToCenter(*coin_);
    coin_->setScale(kCoinScale);
    coin_->setX(kCoinX);
    coin_->setTouchable(false);
    addChild(coin_);
    spinCoin();
}

// About its vertical axis: only the width changes, linearly, for as long as the dialog lives.
void DialogPurchaseResult::spinCoin() {
    // One round is a rest, a narrowing to nothing and a widening back to kCoinScale. With a rest
    // of 2 seconds and a turn of 1, the tweens start at 2 and 3 and the round lasts 4. The second
    // must end at the scale addCoin() set, or the coin would jump when the round repeats.
    auto turn = GameServices::juggler().timeline(spin_.token());
    turn->tween(kSpinRestSeconds, coin_, kSpinTurnSeconds, engine::Ease::linear).scaleXTo(0.0f);
    turn->tween(kSpinRestSeconds + kSpinTurnSeconds, coin_, kSpinTurnSeconds, engine::Ease::linear)
        .scaleXTo(kCoinScale);
    turn->setLength(kSpinRestSeconds + 2.0 * kSpinTurnSeconds).repeatForever();
}

void DialogPurchaseResult::addBadge(const std::string& productType) {
    auto badge = PowerupImage::imageFromPowerupType(productType);
    badge->setX(kBadgeX);
    badge->setTouchable(false);
    addChild(badge);
    badge_ = std::move(badge);
}

// The field ends inside the panel's frame, however wide it was asked for: a long text shrinks.
void DialogPurchaseResult::addMessage(const Texts& texts, bool credits) {
    const float left = credits ? 0.0f : kPowerupMessageX;
    // The room runs from the text's left edge to the frame, less the inset. On a panel with a half
    // width of 150, credits leave 150 - 14 - 0 = 136, so a box asked to be 200 wide becomes 136.
    const float width = std::min(texts.messageWidth, panelHalfWidth() - kMessageInset - left);
    message_ = engine::TextField::create(width, texts.messageHeight, texts.message,
                                         std::string(GameConstants::FONT_HELVETICA), kMessageSize, 0x000000);
    message_->setAutoScale(true);
    message_->setHorizontalAlign(engine::HorizontalAlign::Left);
    message_->setTouchable(false);
    // Only the height is centred: a box 80 high runs from -40 to 40, while x is its left edge.
    message_->setPosition(left, -texts.messageHeight / 2.0f);
    addChild(message_);
}

void DialogPurchaseResult::destroy() {
    // The timeline repeats without end, so it has to be stopped here and not left to run out.
    spin_.invalidate();
    message_.reset();
    coin_.reset();
    badge_.reset();
    PurchaseResultPanel::destroy();
}
