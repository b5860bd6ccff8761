#include "Lobby/PlaceholderDialog.h"

#include "common/GameServices.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"

PlaceholderDialog::PlaceholderDialog(std::string standsFor) : standsFor_(std::move(standsFor)) {
    animateOpen = false;
    addChild(engine::Sprite::create());  // an empty dialog would close inside its own arrival
    // Closing inside the arrival would reach the queue while it is still putting this one up.
    shown_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        shown_.cancel();
        engine::Log::debug("PlaceholderDialog", standsFor_ + " is not built yet");
        GameServices::juggler().delayedCall(alive_.token(), engine::Frames{1},
                                            [this] { dismissDialog(false); });
    });
}

std::shared_ptr<PlaceholderDialog> PlaceholderDialog::create(std::string standsFor, int priority) {
    auto dialog = std::make_shared<PlaceholderDialog>(std::move(standsFor));
    dialog->setDialogPriority(priority);
    return dialog;
}
