/*
 * Maps a name to a freshly created dialog or preview screen and hands it to the game's modal
 * layer. The names come from two sources: a list kept here for the dialogs built directly, and the
 * kNames of each preview class. names() joins them and knows() searches the result, while show()
 * walks its own chain of branches. A new entry therefore has to be added in both places, or it is
 * listed but not shown, or shown but not listed.
 */
#include "dialogs/DialogPreview.h"

#include <algorithm>
#include <array>

#include "Game.h"
#include "InAppPurchaseManager/StorePreview.h"
#include "Leaderboard/LeaderboardPreview.h"
#include "Lobby/HudPreview.h"
#include "PowerupSelection/PowerupPreview.h"
#include "PurchaseBundle/BundlePreview.h"
#include "SlotMachine/ReelPreview.h"
#include "dialogs/CollectCreditsPreview.h"
#include "dialogs/DialogConfirmation.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogLogIn.h"
#include "dialogs/DialogNameEntry.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/GiftCenterPreview.h"
#include "dialogs/InviteFriendsPreview.h"
#include "dialogs/StepForwardPreview.h"
#include "dialogs/TournamentDialogsPreview.h"
#include "minigames/MinigamePreview.h"
#include "quests/QuestsPreview.h"
#include "widgets/FBConnectingIndicator.h"

namespace {

// The dialogs built here rather than by a preview of their own.
constexpr std::array<std::string_view, 9> kOwnNames{"error", "confirmation", "loading", "facebook-connecting",
                                                    "login", "name-entry",   "rate-us", "hud",
                                                    "reels"};

// Works for a class with a static kNames range, searched for an exact match, case included.
template <typename Preview>
bool shows(const std::string& name) {
    return std::ranges::find(Preview::kNames, name) != Preview::kNames.end();
}

// Starts with the names built here and appends each class's kNames in the order of the template
// arguments, so that order is the order of the list. Duplicates are not removed.
template <typename... Previews>
std::vector<std::string_view> namesOf() {
    std::vector<std::string_view> names(kOwnNames.begin(), kOwnNames.end());
    (names.insert(names.end(), Previews::kNames.begin(), Previews::kNames.end()), ...);
    return names;
}

}  // namespace

const std::vector<std::string_view>& DialogPreview::names() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The views point at the text behind each kNames, which must live as long.
    static const std::vector<std::string_view> kAll =
        namesOf<QuestsPreview, LeaderboardPreview, MinigamePreview, CollectCreditsPreview, StepForwardPreview,
                StorePreview, PowerupPreview, BundlePreview, TournamentDialogsPreview, GiftCenterPreview,
                InviteFriendsPreview>();
    return kAll;
}

bool DialogPreview::knows(const std::string& name) {
    return std::ranges::find(names(), name) != names().end();
}

// The first matching branch wins: fixed names come before the preview classes, so a preview that
// reused "error" would not be reached by it. The preview classes get the name itself, since one
// class serves several screens. The error code matters to "error" alone. An unknown name adds
// nothing to the layer.
bool DialogPreview::show(Game& game, const std::string& name, int errorCode) {
    if (name == "error") {
        game.addItemToModalLayer(DialogError::create(errorCode));
    } else if (name == "confirmation") {
        auto dialog = DialogConfirmation::create();
        dialog->initWithFacebookFeatureList(true);  // filled before it is shown, or it closes as empty
        game.addItemToModalLayer(dialog);
    } else if (name == "loading") {
        game.addItemToModalLayer(DialogLoading::create());
    } else if (name == "facebook-connecting") {
        game.addItemToModalLayer(FBConnectingIndicator::create());
    } else if (name == "login") {
        game.addItemToModalLayer(DialogLogIn::create({}));
    } else if (name == "name-entry") {
        game.addItemToModalLayer(DialogNameEntry::create());
    } else if (name == "rate-us") {
        game.addItemToModalLayer(DialogRateUs::create());
    } else if (name == "hud") {
        game.addItemToModalLayer(HudPreview::create());
    } else if (name == "reels") {
        game.addItemToModalLayer(ReelPreview::create());
    } else if (shows<StepForwardPreview>(name)) {
        game.addItemToModalLayer(StepForwardPreview::create(name));
    } else if (shows<CollectCreditsPreview>(name)) {
        game.addItemToModalLayer(CollectCreditsPreview::create(name));
    } else if (shows<StorePreview>(name)) {
        game.addItemToModalLayer(StorePreview::create(name));
    } else if (shows<PowerupPreview>(name)) {
        game.addItemToModalLayer(PowerupPreview::create(name));
    } else if (shows<InviteFriendsPreview>(name)) {
        game.addItemToModalLayer(InviteFriendsPreview::create(name));
    } else if (shows<BundlePreview>(name)) {
        game.addItemToModalLayer(BundlePreview::create(name));
    } else if (shows<TournamentDialogsPreview>(name)) {
        game.addItemToModalLayer(TournamentDialogsPreview::create(name));
    } else if (shows<LeaderboardPreview>(name)) {
        game.addItemToModalLayer(LeaderboardPreview::create(name));
    } else if (shows<QuestsPreview>(name)) {
        game.addItemToModalLayer(QuestsPreview::create(name));
    } else if (shows<GiftCenterPreview>(name)) {
        game.addItemToModalLayer(GiftCenterPreview::create(name));
    } else if (shows<MinigamePreview>(name)) {
        game.addItemToModalLayer(MinigamePreview::create(name));
    } else {
        return false;
    }
    return true;
}
