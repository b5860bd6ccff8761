#pragma once

#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"
#include "engine/runtime/Lifetime.h"

// Stands in the lobby's dialog queue for a screen of a later part of the game (daily bonus,
// tournament results, bundle sale, invitation): it takes its turn like the real one, says in the
// log what it stands for and closes at once the frame after it shows, so the next dialog follows.
class PlaceholderDialog : public ModalDialog {
public:
    explicit PlaceholderDialog(std::string standsFor);
    static std::shared_ptr<PlaceholderDialog> create(std::string standsFor, int priority);

    const std::string& standsFor() const { return standsFor_; }

private:
    std::string standsFor_;
    engine::Subscription shown_;
    engine::Lifetime alive_;
};
