#pragma once

#include <functional>

#include "dialogs/ModalDialogDelegate.h"

// The owner of a log-in confirmation also hears the player's choice: true to log in with the
// social network, false to go on without it.
struct DialogConfirmationDelegate : ModalDialogDelegate {
    std::function<void(bool useFacebook)> confirmReturnChooseFacebook;
};
