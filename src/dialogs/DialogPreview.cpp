#include "dialogs/DialogPreview.h"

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

bool DialogPreview::knows(const std::string& name) {
    return name == "error" || name == "confirmation" || name == "loading" || name == "facebook-connecting" ||
           name == "login" || name == "name-entry" || name == "rate-us" || name == "hud" || name == "reels" ||
           QuestsPreview::knows(name) || LeaderboardPreview::knows(name) || MinigamePreview::knows(name) ||
           CollectCreditsPreview::knows(name) || StepForwardPreview::knows(name) ||
           StorePreview::knows(name) || PowerupPreview::knows(name) || BundlePreview::knows(name) ||
           TournamentDialogsPreview::knows(name) || GiftCenterPreview::knows(name) ||
           InviteFriendsPreview::knows(name);
}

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
    } else if (StepForwardPreview::knows(name)) {
        game.addItemToModalLayer(StepForwardPreview::create(name));
    } else if (CollectCreditsPreview::knows(name)) {
        game.addItemToModalLayer(CollectCreditsPreview::create(name));
    } else if (StorePreview::knows(name)) {
        game.addItemToModalLayer(StorePreview::create(name));
    } else if (PowerupPreview::knows(name)) {
        game.addItemToModalLayer(PowerupPreview::create(name));
    } else if (InviteFriendsPreview::knows(name)) {
        game.addItemToModalLayer(InviteFriendsPreview::create(name));
    } else if (BundlePreview::knows(name)) {
        game.addItemToModalLayer(BundlePreview::create(name));
    } else if (TournamentDialogsPreview::knows(name)) {
        game.addItemToModalLayer(TournamentDialogsPreview::create(name));
    } else if (LeaderboardPreview::knows(name)) {
        game.addItemToModalLayer(LeaderboardPreview::create(name));
    } else if (QuestsPreview::knows(name)) {
        game.addItemToModalLayer(QuestsPreview::create(name));
    } else if (GiftCenterPreview::knows(name)) {
        game.addItemToModalLayer(GiftCenterPreview::create(name));
    } else if (MinigamePreview::knows(name)) {
        game.addItemToModalLayer(MinigamePreview::create(name));
    } else {
        return false;
    }
    return true;
}
