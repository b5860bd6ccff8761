/*
 * Builds a button from a tinted picture, a caption and a stock badge, and keeps badge and caption
 * in step with the player's powerup stock. Purchases, count changes and the end of a spin reach
 * update() through the dispatcher; it rewrites the count and calls layout(), which sets the
 * resting places of badge and caption. Stock and active powerup are read from UserInfo each time,
 * so the only copy held here is the displayed text. The parts made in the constructor last until
 * destroy(), after which layout() has no button to measure.
 */
#include "PowerupSelection/PowerupButton.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SlotMachine/WheelManager.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::size_t kColorIndex = 2;
constexpr float kCaptionSize = 18.0f;
constexpr float kCountBox = 20.0f;
constexpr float kCountSize = 10.0f;
constexpr float kPlatePadding = 6.0f;
constexpr float kPlateHeight = 18.0f;
constexpr float kCountDrop = 1.0f;
const engine::Rectangle kPlateSlices{2.0f, 2.0f, 2.0f, 2.0f};

}  // namespace

PowerupButton::PowerupButton(std::function<void()> powerupButtonTouched,
                             std::weak_ptr<WheelManager> wheelManager)
    : powerupButtonTouched_(std::move(powerupButtonTouched)), wheelManager_(std::move(wheelManager)) {
    button_ = engine::Button::create(Assets::GetTexture("button_blank_wide"));
    button_->setColor(SlotMachineSingleton::getInstance().machineColors()[kColorIndex]);
    addChild(button_);
    caption_ = engine::TextField::create(button_->width(), button_->height(), "Powerups",
                                         std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL), kCaptionSize,
                                         GameConstants::COLOR_PLATINUM);
    // The caption covers the whole button, so it has to let touches through to it.
    caption_->setTouchable(false);
    addChild(caption_);
    buildStockBadge();
    // The first showing writes the total as plain digits; updates write it with commas.
    stockCount_->setText(std::to_string(UserInfo::getInstance().powerupInventoryTotalCount()));
    layout();

    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        const auto self = shared_from_this();  // the play state may rebuild its screen
        // The call runs on a copy, because destroy() may clear the member while the callback is
        // still running.
        if (auto touched = powerupButtonTouched_) {
            touched();
        }
    });
    auto& bus = QuillmoorEventDispatcher::getInstance();
    // The handler captures a bare this, which is why destroy() cancels the three subscriptions
    // that use it.
    const auto onEvent = [this](const QuillmoorEvent&) { update(); };
    purchased_ = bus.addEventListener(QuillmoorEvent::POWERUP_PURCHASED, onEvent);
    countUpdate_ = bus.addEventListener(QuillmoorEvent::MULTIPLIER_COUNT_UPDATE, onEvent);
    spinStop_ = bus.addEventListener(QuillmoorEvent::MACHINE_SPIN_STOP, onEvent);
}

void PowerupButton::buildStockBadge() {
    stockBadge_ = engine::Sprite::create();
    stockBadge_->setTouchable(false);
    plate_ = GameDisplayHelpers::slicedPicture("color_swatch_red", kPlateSlices);
    plate_->setWidth(kCountBox + kPlatePadding);
    plate_->setHeight(kPlateHeight);
    // Centres the plate on the badge's origin: 26 wide and 18 high, it starts at -13, -9. With the
    // badge 13 from the right and 9 from the top, the plate ends flush with the button's top right
    // corner.
    plate_->setPosition(-plate_->width() / 2.0f, -kPlateHeight / 2.0f);
    stockBadge_->addChild(plate_);
    stockCount_ =
        engine::TextField::create(kCountBox, kCountBox, "", std::string(GameConstants::FONT_CANDAL_TINY),
                                  kCountSize, GameConstants::COLOR_PLATINUM);
    stockCount_->setHorizontalAlign(engine::HorizontalAlign::Center);
    stockCount_->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*stockCount_);
    stockCount_->setY(kCountDrop);
    stockBadge_->addChild(stockCount_);
    addChild(stockBadge_);
}

// The stocks of a spin's reply arrive while the reels turn; they show when the reels stop.
void PowerupButton::update() {
    // Events that come during a spin are dropped, not queued; the MACHINE_SPIN_STOP listener calls
    // this again and reads the stock afresh. Reels that no longer exist count as standing still.
    if (const auto wheels = wheelManager_.lock(); wheels && wheels->isAnyWheelSpinning()) {
        return;
    }
    stockCount_->setText(
        GameHelpers::AddCommas(static_cast<double>(UserInfo::getInstance().powerupInventoryTotalCount())));
    layout();
}

void PowerupButton::layout() {
    const bool inStock = UserInfo::getInstance().powerupInventoryTotalCount() > 0;
    const float width = button_->width();
    stockBadge_->setVisible(inStock);
    // A hop still in progress would go on moving the badge after it is placed, so its tweens go
    // first.
    GameServices::juggler().removeTweens(stockBadge_);
    stockBadge_->setPosition(width - kBadgeFromRight, kBadgeFromTop);
    if (inStock) {
        // With the badge showing, the text starts 14 from the left instead of being centred, which
        // keeps it away from the plate on the right.
        caption_->setPosition(kCaptionShiftWithBadge, -kCaptionRaise);
        caption_->setHorizontalAlign(engine::HorizontalAlign::Left);
    } else {
        caption_->setPosition(0.0f, -kCaptionRaise);
        caption_->setHorizontalAlign(engine::HorizontalAlign::Center);
    }
}

void PowerupButton::fitWidth(float width) {
    // Dividing by the scale recovers the picture's full width even after an earlier call. A
    // picture 100 wide narrowed to 80 has scale 0.8, and 80 / 0.8 is 100 again, so a later request
    // for 90 is still accepted.
    const float pictureWidth = button_->width() / button_->scaleX();
    if (width <= 0.0f || width >= pictureWidth) {
        return;
    }
    button_->setWidth(width);
    // The caption gets a new box rather than a scale, so its letters aren't squeezed; layout()
    // then moves the badge to the new right edge.
    caption_->setBoxSize(width, caption_->boxHeight());
    layout();
}

void PowerupButton::onHandlePull() {
    auto& user = UserInfo::getInstance();
    if (user.powerupInventoryTotalCount() <= 0 || user.activePowerup() != GameConstants::MULTIPLIER_NONE) {
        return;
    }
    auto& juggler = GameServices::juggler();
    // The first tween lifts the badge from 9 to -1 in 0.1 seconds; the second waits out that time
    // and brings it back, so the hop takes 0.2 seconds.
    juggler.tween(stockBadge_, kHopStepSeconds).yTo(kBadgeFromTop - kHopHeight);
    juggler.tween(stockBadge_, kHopStepSeconds).delay(kHopStepSeconds).yTo(kBadgeFromTop);
}

void PowerupButton::evaluateActivePowerupQuantity() {
    auto& user = UserInfo::getInstance();
    const std::string active = user.activePowerup();
    // The check for MULTIPLIER_NONE comes first, so no stock is looked up when nothing is active.
    if (active != GameConstants::MULTIPLIER_NONE && user.powerupInventoryAmountForKey(active) < 1) {
        user.setActivePowerup(GameConstants::MULTIPLIER_NONE);
    }
}

// Cuts the callback and the subscriptions before taking the parts down, so no event can reach
// update() once they are gone.
void PowerupButton::destroy() {
    powerupButtonTouched_ = nullptr;
    wheelManager_.reset();
    tapped_.cancel();
    purchased_.cancel();
    countUpdate_.cancel();
    spinStop_.cancel();
    // Tweens are found by their target, so they must be removed while stockBadge_ is still set;
    // after an earlier destroy() it is null and the step is skipped.
    if (stockBadge_) {
        GameServices::juggler().removeTweens(stockBadge_);
    }
    removeFromParent();
    removeChildren(true);
    button_.reset();
    caption_.reset();
    stockBadge_.reset();
    plate_.reset();
    stockCount_.reset();
    engine::Sprite::destroy();
}
