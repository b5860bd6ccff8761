#pragma once

#include <memory>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"

namespace engine {
class Button;
}

// The sound switch of the play screen: its picture shows whether sound is on, and a tap flips
// the player's setting. It follows the setting wherever it is changed. Owned by the play state.
class AudioButton : public engine::Sprite {
public:
    AudioButton();
    static std::shared_ptr<AudioButton> create() { return std::make_shared<AudioButton>(); }

    const std::shared_ptr<engine::Button>& button() const { return button_; }
    void destroy() override;

private:
    // Shows the picture of the current setting.
    void buildButton();

    std::shared_ptr<engine::Button> button_;
    EventSubscription tapped_;
    EventSubscription soundToggled_;
};
