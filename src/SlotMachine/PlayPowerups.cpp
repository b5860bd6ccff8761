/*
 * Places the powerup button between the bet controls and the spin button, opens a selection when
 * it is tapped, and passes handle pulls and quantity checks on to the button. The selection
 * pointer doubles as the open flag: a tap sets it and the selection's closing callback clears it.
 */
#include "SlotMachine/PlayPowerups.h"

#include <algorithm>

#include "GameDisplayHelpers.h"
#include "PowerupSelection/PowerupButton.h"
#include "PowerupSelection/PowerupSelection.h"
#include "SlotMachine/SpinButton.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/BoundCallback.h"
#include "engine/controls/Button.h"
#include "engine/display/Sprite.h"

PlayPowerups::PlayPowerups(std::shared_ptr<engine::Sprite> machineLayer,
                           std::shared_ptr<SpinButton> spinButton, std::weak_ptr<WheelManager> wheelManager,
                           const engine::Rectangle& betControls)
    : machineLayer_(std::move(machineLayer)), spinButton_(std::move(spinButton)) {
    powerupButton_ = PowerupButton::create(
        engine::boundTo(alive_.token(), [this] { powerupButtonTouched(); }), wheelManager);
    placeButton(betControls);
    machineLayer_->addChild(powerupButton_);
}

// Its own place is half way along the screen; a narrow screen pushes the spin button left, and
// the button then takes what room is left between the two.
void PlayPowerups::placeButton(const engine::Rectangle& betControls) {
    // On a screen 480 wide the usual place is 240 - 58 = 182; bet controls ending at 200 push the
    // button to 202.
    const float x = std::max(GameDisplayHelpers::ScreenSize().width / 2.0f - kButtonLeftOfCentre,
                             betControls.x + betControls.width + kGap);
    powerupButton_->setPosition(x, betControls.y);
    if (spinButton_) {
        // The visible face may be inset in the spin button, so its x counts too. With the face
        // starting at 290 and x at 202, the width left is 290 - 2 - 202 = 86.
        const float spinLeft = spinButton_->x() + spinButton_->face()->x();
        powerupButton_->fitWidth(spinLeft - kGap - x);
    }
}

PlayPowerups::~PlayPowerups() = default;

void PlayPowerups::powerupButtonTouched() {
    // Sent before the check below, so a tap stops auto spin even when a selection is already open.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::AUTOSPIN_CANCEL);
    if (powerupSelection_ || !machineLayer_) {
        return;
    }
    const engine::OwnerToken alive = alive_.token();
    powerupSelection_ = PowerupSelection::create(
        {.getSpinButtonPoint = [this,
                                alive] { return alive.expired() ? engine::Point{} : getSpinButtonPoint(); },
         .getSpinButtonScale = [] { return kSpinButtonBadgeScale; },
         .powerupSelectionIsClosing = engine::boundTo(alive, [this] { powerupSelectionIsClosing(); })});
    machineLayer_->addChild(powerupSelection_);
}

void PlayPowerups::powerupSelectionIsClosing() {
    // Only the reference is dropped here; that is what lets the next tap open a new selection.
    powerupSelection_.reset();
}

engine::Point PlayPowerups::getSpinButtonPoint() const {
    return spinButton_ ? spinButton_->localToGlobal(spinButton_->powerupIconPoint()) : engine::Point{};
}

void PlayPowerups::onHandlePull() {
    if (powerupButton_) {
        powerupButton_->onHandlePull();
    }
}

void PlayPowerups::evaluateActivePowerupQuantity() {
    if (powerupButton_) {
        powerupButton_->evaluateActivePowerupQuantity();
    }
}

void PlayPowerups::destroy() {
    alive_.invalidate();
    if (powerupButton_) {
        powerupButton_->destroy();
        powerupButton_.reset();
    }
    powerupSelection_.reset();
    spinButton_.reset();
    machineLayer_.reset();
}
