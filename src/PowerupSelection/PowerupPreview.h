#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

// A developer's look at "Choose Powerups", put on the modal layer by a headless script
// ("show-dialog powerup-selection"): the dialog over a plain backdrop with made-up stocks, x3
// active, x5 without stock. It writes those stocks into the player model, so it is for looking
// at, never for playing on.
class PowerupPreview : public engine::Sprite {
public:
    PowerupPreview();
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 1> kNames{"powerup-selection"};
    static std::shared_ptr<PowerupPreview> create(const std::string& name);

private:
    void build();

    engine::Subscription shown_;
};
