#pragma once

#include <memory>

#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Sprite;
}
class PowerupButton;
class PowerupSelection;
class SpinButton;
class WheelManager;

// The play screen's side of the powerups: the "Powerups" button beside the spin button, the one
// selection it opens on the machine layer, and the spin button's badge spot that a chosen badge
// flies to. The play screen builds it with its controls and destroys it with them.
class PlayPowerups {
public:
    static constexpr float kButtonLeftOfCentre = 58.0f;
    static constexpr float kSpinButtonBadgeScale = 1.0f;
    static constexpr float kGap = 2.0f;

    // The button goes on the bet controls' row, between them and the spin button.
    PlayPowerups(std::shared_ptr<engine::Sprite> machineLayer, std::shared_ptr<SpinButton> spinButton,
                 std::weak_ptr<WheelManager> wheelManager, const engine::Rectangle& betControls);
    ~PlayPowerups();
    PlayPowerups(const PlayPowerups&) = delete;
    PlayPowerups& operator=(const PlayPowerups&) = delete;

    // Auto spin stops, and the selection opens unless one is open.
    void powerupButtonTouched();
    void powerupSelectionIsClosing();
    engine::Point getSpinButtonPoint() const;
    float getSpinButtonScale() const { return kSpinButtonBadgeScale; }

    void onHandlePull();
    void evaluateActivePowerupQuantity();

    const std::shared_ptr<PowerupButton>& powerupButton() const { return powerupButton_; }
    const std::shared_ptr<PowerupSelection>& powerupSelection() const { return powerupSelection_; }

    void destroy();

private:
    void placeButton(const engine::Rectangle& betControls);

    std::shared_ptr<engine::Sprite> machineLayer_;
    std::shared_ptr<SpinButton> spinButton_;
    std::shared_ptr<PowerupButton> powerupButton_;
    std::shared_ptr<PowerupSelection> powerupSelection_;
    engine::Lifetime alive_;
};
