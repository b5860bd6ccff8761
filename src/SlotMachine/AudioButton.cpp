#include "SlotMachine/AudioButton.h"

#include "Assets.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"

AudioButton::AudioButton() {
    soundToggled_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::SOUND_TOGGLED, [this](const QuillmoorEvent&) { buildButton(); });
    buildButton();
}

void AudioButton::buildButton() {
    const auto picture =
        Assets::GetTexture(UserInfo::getInstance().soundEnabled() ? "sound_on" : "sound_off");
    // The tap that flips the setting is still being delivered by this very button: it changes
    // its picture rather than being dropped under its own feet.
    if (button_) {
        button_->setUpState(picture);
        return;
    }
    button_ = engine::Button::create(picture);
    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [](engine::Event&) {
        auto& user = UserInfo::getInstance();
        user.setSoundEnabled(!user.soundEnabled());
    });
    addChild(button_);
}

void AudioButton::destroy() {
    tapped_.cancel();
    soundToggled_.cancel();
    engine::Sprite::destroy();
    button_.reset();
}
