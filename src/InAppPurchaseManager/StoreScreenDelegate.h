#pragma once

#include <functional>

#include "dialogs/ModalDialogDelegate.h"

class BundleInfo;
struct ProductInformation;

// What the owner of a store screen answers (the play state, the lobby, the powerup selection;
// the bundle sale screen's owners too). The screen reaches it through its dialog delegate and
// holds it weakly. Every owner answers the two purchase reports; the other two are skipped when
// the owner leaves them empty.
struct StoreScreenDelegate : ModalDialogDelegate {
    // A purchase went through (the server's reply is already in the player model), or, with
    // `initiated`, the store took the payment but has not confirmed it yet.
    std::function<void(const ProductInformation& product, bool initiated)> purchaseCompleted;
    std::function<void(const BundleInfo& bundle)> purchaseBundleCompleted;
    // "Ask Friends" by a player logged in to the social network.
    std::function<void()> showFriendPicker;
    // The player accepted the social log-in that "Ask Friends" offered; both wishes are set.
    std::function<void()> facebookLoginOptionSelected;
};
