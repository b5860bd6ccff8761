/*
 * Draws the tinted button with its two captions and turns taps into spins or auto spin changes.
 * Taps reach hitSpin, which compares the clock with the last tap's time, while events from the bus
 * update the powerup badge or switch auto spin off. The captions depend on auto spin and on the
 * active powerup, so a change of either ends in setSpinText or setLayout. The listeners capture
 * the button itself, and destroy cancels them before it lets anything go.
 */
#include "SlotMachine/SpinButton.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PowerupSelection/PowerupImage.h"
#include "SlotMachine/ISlotMachine.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

// The machine colours must be set, with at least four entries, before a button is built.
constexpr std::size_t kColorIndex = 3;
constexpr float kMainCaptionSize = 18.0f;
constexpr float kSubCaptionSize = 9.0f;
// Both offsets count from the middle of the face: on a face 60 high the main caption sits at 24
// and the small one at 41.
constexpr float kMainCaptionRaise = -6.0f;
constexpr float kSubCaptionDrop = 11.0f;
constexpr float kBadgeInsetX = 40.0f;
constexpr float kBadgeInsetY = 3.0f;

std::shared_ptr<engine::TextField> caption(float width, float height, std::string_view font, float size) {
    auto field =
        engine::TextField::create(width, height, "", std::string(font), size, GameConstants::COLOR_PLATINUM);
    // The caption covers the face, so it must let touches through or the face would not get the
    // tap.
    field->setTouchable(false);
    field->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*field);
    return field;
}

}  // namespace

std::shared_ptr<SpinButton> SpinButton::create(std::weak_ptr<ISlotMachine> slotMachine) {
    return std::make_shared<SpinButton>(std::move(slotMachine));
}

SpinButton::SpinButton(std::weak_ptr<ISlotMachine> owner) : slotMachine(std::move(owner)) {
    face_ = engine::Button::create(Assets::GetTexture("button_blank_260"));
    face_->setColor(SlotMachineSingleton::getInstance().machineColors()[kColorIndex]);
    addChild(face_);
    const float width = face_->width();
    const float height = face_->height();
    powerupIconPoint_ = {kBadgeInsetX + width / 2.0f, kBadgeInsetY + height / 2.0f};

    mainCaption_ = caption(width, height, GameConstants::FONT_CANDAL_SHADOW_SMALL, kMainCaptionSize);
    mainCaption_->setPosition(width / 2.0f, height / 2.0f + kMainCaptionRaise);
    addChild(mainCaption_);
    subCaption_ = caption(width, height, GameConstants::FONT_HELVETICA_SMALL, kSubCaptionSize);
    subCaption_->setPosition(width / 2.0f, height / 2.0f + kSubCaptionDrop);
    addChild(subCaption_);

    tapped_ = face_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { hitSpin(); });
    subscribe();
    setSpinText();
    // A powerup may be active before the button exists, so the first layout and badge are drawn
    // here without waiting for an event.
    setLayout();
    layoutPowerupIcon();
}

void SpinButton::subscribe() {
    auto& bus = QuillmoorEventDispatcher::getInstance();
    powerupArrived_ = bus.addEventListener(QuillmoorEvent::POWERUP_ARRIVED, [this](const QuillmoorEvent&) {
        layoutPowerupIcon();
        setLayout();
    });
    powerupChanged_ =
        bus.addEventListener(QuillmoorEvent::POWERUP_CHANGED, [this](const QuillmoorEvent&) { dropBadge(); });
    autoSpinCancel_ = bus.addEventListener(QuillmoorEvent::AUTOSPIN_CANCEL,
                                           [this](const QuillmoorEvent&) { setAutoSpin(false); });
}

void SpinButton::hitSpin() {
    const std::int64_t now = GameServices::clock()->milliseconds();
    if (autoSpinEnabled_) {
        setAutoSpin(false);
        // Puts the last tap 1000 ms back, beyond the 500 ms window, so a tap right after switching
        // off asks for a single spin and does not turn auto spin on again.
        mLastSpinTime_ = now - kAutoSpinOffPause;
        return;
    }
    // Taps at 10000 and 10300 are 300 ms apart and switch auto spin on; at 10500 the second would
    // be a plain tap. kNoTapYet is half the smallest value, so the first subtraction does not
    // overflow.
    if (now - mLastSpinTime_ < kDoubleTapMilliseconds) {
        setAutoSpin(true);
    }
    mLastSpinTime_ = now;
    // The second tap of a pair pulls the handle too; the owner decides whether a spin can start.
    if (const auto machine = slotMachine.lock()) {
        machine->pullHandle();
    }
}

void SpinButton::setAutoSpin(bool enabled) {
    autoSpinEnabled_ = enabled;
    setSpinText();
}

bool SpinButton::powerupActive() {
    return UserInfo::getInstance().activePowerup() != GameConstants::MULTIPLIER_NONE;
}

void SpinButton::setSpinText() {
    if (autoSpinEnabled_) {
        mainCaption_->setText(powerupActive() ? "Auto!" : "Auto Spin");
        subCaption_->setText(actionVerb_ + " to Stop");
    } else {
        mainCaption_->setText("Spin!");
        subCaption_->setText("Double " + actionVerb_ + " for Auto");
    }
}

void SpinButton::setLayout() {
    const float width = face_->width();
    const float height = face_->height();
    const bool powerup = powerupActive();
    // On a face 260 wide the main caption stands at 130, or at 104 with a powerup. If it is
    // already there, no tween starts.
    const float x = width / 2.0f + (powerup ? kPowerupCaptionShift : 0.0f);
    const float y = height / 2.0f + kMainCaptionRaise;
    subCaption_->setVisible(!powerup);
    if (mainCaption_->x() != x || mainCaption_->y() != y) {
        GameServices::juggler().tween(mainCaption_, kCaptionMoveSeconds).moveTo(x, y);
    }
    setSpinText();
}

void SpinButton::layoutPowerupIcon() {
    // The old badge goes first, so a repeated arrival never stacks two. With none of the powerup
    // left in stock, the button stays without one.
    if (badge_) {
        badge_->removeFromParent(true);
        badge_.reset();
    }
    auto& user = UserInfo::getInstance();
    const auto& powerup = user.activePowerup();
    if (user.powerupInventoryAmountForKey(powerup) <= 0) {
        return;
    }
    badge_ = PowerupImage::imageFromPowerupType(powerup);
    badge_->setPosition(powerupIconPoint_.x, powerupIconPoint_.y);
    badge_->setScale(powerupIconScale_);
    badge_->setTouchable(false);
    addChild(badge_);
}

void SpinButton::dropBadge() {
    if (!badge_) {
        return;
    }
    // badge_ is freed at once, so a new badge can be laid out while the old one still falls. The
    // display list keeps the falling one alive, and the weak pointer lets it go if the button is
    // torn down first.
    const std::weak_ptr<engine::Sprite> dropped = badge_;
    badge_.reset();
    GameServices::juggler()
        .tween(dropped.lock(), kBadgeDropSeconds)
        .yTo(kBadgeDropY)
        .onComplete(dropped, [dropped] {
            if (const auto badge = dropped.lock()) {
                badge->removeFromParent(true);
            }
        });
    setLayout();
}

void SpinButton::destroy() {
    tapped_.cancel();
    powerupArrived_.cancel();
    powerupChanged_.cancel();
    autoSpinCancel_.cancel();
    GameServices::juggler().removeTweens(mainCaption_);
    engine::Sprite::destroy();
    face_.reset();
    mainCaption_.reset();
    subCaption_.reset();
    badge_.reset();
    slotMachine.reset();
}

void SpinButton::placeOnScreen(float x, float y) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    // On a 480 wide screen a face 260 wide gets at most x 216, so a wish for 344 becomes 216. The
    // bottom keeps half the margin. Smaller values pass unchanged.
    setPosition(std::min(x, screen.width - face_->width() - kScreenMargin),
                std::min(y, screen.height - face_->height() - kScreenMargin / 2));
}
