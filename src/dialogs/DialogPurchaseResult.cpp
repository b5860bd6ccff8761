#include "dialogs/DialogPurchaseResult.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "PowerupSelection/PowerupImage.h"
#include "SlotMachine/BalanceManager.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Timeline.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTitleWidth = 300.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleSize = 28.0f;
constexpr float kMessageSize = 18.0f;
constexpr float kButtonSize = 18.0f;
constexpr float kMessageInset = 14.0f;

}  // namespace

DialogPurchaseResult::DialogPurchaseResult(const std::string& productType, std::int64_t amount,
                                           const std::shared_ptr<BalanceManager>& balanceManager,
                                           const Texts& texts)
    : balanceManager_(balanceManager),
      flyOut_(std::weak_ptr<CoinTarget>(balanceManager), CoinFlyOutSettings::purchase()) {
    setModalBackgroundOpacity(kBackgroundOpacity);

    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);

    title_ = engine::TextField::create(kTitleWidth, kTitleHeight, texts.title,
                                       std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize,
                                       GameConstants::COLOR_PLATINUM);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*title_);
    title_->setY(kTitleY);
    addChild(title_);

    const bool credits = isCredits(productType);
    if (credits) {
        addCoin();
    } else {
        addBadge(productType);
    }
    addMessage(texts, credits, background->width() / 2.0f);
    addSweetButton(background->height());
    if (credits && balanceManager) {
        flyOut_.fly(*baseLayer(), amount);
    }
}

bool DialogPurchaseResult::isCredits(const std::string& productType) {
    return productType == GameConstants::CREDITS;
}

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
void DialogPurchaseResult::addMessage(const Texts& texts, bool credits, float panelHalfWidth) {
    const float left = credits ? 0.0f : kPowerupMessageX;
    const float width = std::min(texts.messageWidth, panelHalfWidth - kMessageInset - left);
    message_ = engine::TextField::create(width, texts.messageHeight, texts.message,
                                         std::string(GameConstants::FONT_HELVETICA), kMessageSize, 0x000000);
    message_->setAutoScale(true);
    message_->setHorizontalAlign(engine::HorizontalAlign::Left);
    message_->setTouchable(false);
    message_->setPosition(left, -texts.messageHeight / 2.0f);
    addChild(message_);
}

void DialogPurchaseResult::addSweetButton(float backgroundHeight) {
    sweet_ = engine::Button::create(Assets::GetTexture("button_blank"), "Sweet!");
    sweet_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    sweet_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    sweet_->setFontSize(kButtonSize);
    sweet_->setFontColor(GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*sweet_);
    sweet_->setY(backgroundHeight / 2.0f - kButtonAboveBottom - sweet_->height() / 2.0f);
    addChild(sweet_);
    sweetPressed_ = sweet_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onSweet(); });
}

void DialogPurchaseResult::onSweet() {
    if (isClosing() || isFinished()) {
        return;
    }
    const auto self = shared_from_this();
    if (const auto bar = balanceManager_.lock()) {
        bar->balanceRollUp();
    }
    // The roll-up shows the whole purchase: coins still in the air tick nothing more.
    flyOut_.release();
    balanceManager_.reset();
    dismissDialog(true);
}

void DialogPurchaseResult::destroy() {
    sweetPressed_.cancel();
    spin_.invalidate();
    flyOut_.release();
    balanceManager_.reset();
    title_.reset();
    message_.reset();
    coin_.reset();
    badge_.reset();
    sweet_.reset();
    ModalDialog::destroy();
}
