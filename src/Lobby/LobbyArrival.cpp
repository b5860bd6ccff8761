/*
 * Turns the outcome of the arrival checks into queued dialogs and chests. evalUserWants() hands
 * the lobby's data to checks_, which answers through the steps built in checkSteps(); dialogs
 * report to dialogQueue_ through a delegate, and chests are measured, placed and grown in
 * chestLayer_. The bundle sale changes between two forms: a tap on its chest opens the screen, and
 * closing the screen makes a new chest. createBonus() has to run before the checks if they are to
 * show the limited bonus.
 */
#include "Lobby/LobbyArrival.h"

#include <algorithm>

#include "GameDisplayHelpers.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "Lobby/OfferChest.h"
#include "PurchaseBundle/PurchaseBundleScreen.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "dialogs/DialogDailyCredits.h"
#include "dialogs/DialogInviteFriends.h"
#include "dialogs/ModalDialogDelegate.h"
#include "engine/animation/BoundCallback.h"
#include "engine/display/Sprite.h"

LobbyArrival::LobbyArrival(std::weak_ptr<engine::DisplayObjectContainer> lobby,
                           std::weak_ptr<engine::Sprite> chestLayer, LobbyCalls calls)
    : chestLayer_(std::move(chestLayer)),
      calls_(std::move(calls)),
      dialogQueue_(std::move(lobby)),
      dialogAnswers_(std::make_shared<ModalDialogDelegate>()),
      saleAnswers_(std::make_shared<StoreScreenDelegate>()),
      checks_(checkSteps()) {
    dialogAnswers_->modalDialogAdded = [this](const std::shared_ptr<ModalDialog>& dialog) {
        dialogQueue_.add(dialog);
    };
    dialogAnswers_->modalDialogIsClosing = [this](const std::shared_ptr<ModalDialog>& dialog) {
        // saleScreen_ is weak and does not keep the screen alive; for another dialog the
        // comparison is false and the sale chest stays as it is.
        const bool saleScreen = dialog == saleScreen_.lock();
        dialogQueue_.closing(dialog);
        // The sale screen flies into the chest's place when it closes; a new chest grows there.
        if (saleScreen) {
            showSaleBundle(false);
        }
    };
    // These are copies of the two handlers, so they must be taken after the originals are set, and
    // the destructor has to clear them separately.
    saleAnswers_->modalDialogAdded = dialogAnswers_->modalDialogAdded;
    saleAnswers_->modalDialogIsClosing = dialogAnswers_->modalDialogIsClosing;
    // The result goes over the lobby outside the queue, and the queue waits until it has closed.
    saleAnswers_->purchaseBundleCompleted = [this](const BundleInfo& bundle) {
        // Without a handler, or when it returns null, the queue is not told to wait.
        if (const auto result =
                calls_.purchaseBundleCompleted ? calls_.purchaseBundleCompleted(bundle) : nullptr) {
            result->setDelegate(dialogAnswers_);
            dialogQueue_.waitFor(result);
        }
    };
}

// The delegates are shared and can outlive this object, while their handlers hold a bare `this`;
// emptying them keeps a late dialog from calling into freed memory.
LobbyArrival::~LobbyArrival() {
    dialogAnswers_->modalDialogAdded = nullptr;
    dialogAnswers_->modalDialogIsClosing = nullptr;
    saleAnswers_->modalDialogAdded = nullptr;
    saleAnswers_->modalDialogIsClosing = nullptr;
    saleAnswers_->purchaseBundleCompleted = nullptr;
    dropChest(bonusChest_);
    dropChest(saleChest_);
}

// The lobby's calls are optional: an unset one makes its step do nothing, and the void() branch
// gives both sides of the conditional the same type.
ArrivalChecks::Steps LobbyArrival::checkSteps() {
    return ArrivalChecks::Steps{
        .startSocialLogin = [this] { calls_.startSocialLogin ? calls_.startSocialLogin() : void(); },
        .showFriendPicker = [this] { calls_.showFriendPicker ? calls_.showFriendPicker() : void(); },
        .showDailyBonus = [this](const DailyBonusInfo& offer) { showDailyBonus(offer); },
        .showTournamentResults =
            [this](const TournamentResultInfo&) {
                calls_.showTournamentResults ? calls_.showTournamentResults() : void();
            },
        .showTourneyOver =
            [this](const TournamentResultInfo& result) {
                calls_.showTourneyOver ? calls_.showTourneyOver(result) : void();
            },
        .showSaleBundle = [this](bool asScreen) { showSaleBundle(asScreen); },
        .showBonus = [this] { showBonus(); },
        .showInvite = [this] { queue(DialogInviteFriends::create()); }};
}

void LobbyArrival::evalUserWants(std::optional<DailyBonusInfo>& dailyBonus,
                                 const std::vector<TournamentResultInfo>& tournamentResults) {
    // holdsLimitedBonus is true from the moment createBonus() has made a chest, on the layer or
    // not, until dropChest() clears the pointer.
    checks_.evalUserWants({.dailyBonus = dailyBonus,
                           .tournamentResults = tournamentResults,
                           .holdsLimitedBonus = bonusChest_ != nullptr});
}

void LobbyArrival::queue(const std::shared_ptr<ModalDialog>& dialog) {
    // A dialog reaches dialogQueue_ through the delegate's modalDialogAdded, so the delegate must
    // be set before the dialog is added.
    dialog->setDelegate(dialogAnswers_);
    dialog->addToModalQueue();
}

// The checks have used the offer up: it is shown once per lobby load, and the dialog keeps the
// only record of it.
void LobbyArrival::showDailyBonus(const DailyBonusInfo& offer) {
    auto dialog = DialogDailyCredits::create(calls_.balanceBar ? calls_.balanceBar() : nullptr,
                                             std::make_shared<DailyBonusInfo>(offer));
    dialog->setDialogPriority(kDailyBonusPriority);
    queue(dialog);
}

// Shows the sale as a screen or as a chest. bundleSale is read after the expiration has been
// evaluated, and a tap on the chest comes through the same check again.
void LobbyArrival::showSaleBundle(bool asScreen) {
    UserInfo& user = UserInfo::getInstance();
    user.evaluateBundleExpiration();
    if (!user.bundleSale) {
        return;
    }
    const auto screenSize = GameDisplayHelpers::ScreenSize();
    // The point the screen shrinks into: on a 480 by 320 screen it is (440, 285).
    const engine::Point chestSpot{screenSize.width - kSaleChestLeftOfRight,
                                  screenSize.height - kSaleChestAboveBottom};
    if (asScreen) {
        auto screen = PurchaseBundleScreen::create();
        screen->setDialogPriority(kDefaultPriority);
        screen->shrinkIntoOnClose(chestSpot);
        saleScreen_ = screen;
        // Set here rather than through queue(), because this delegate also handles the bundle's
        // purchase.
        screen->setDelegate(saleAnswers_);
        screen->addToModalQueue();
        return;
    }
    // The old chest goes first, so repeated checks do not stack chests in the corner.
    dropChest(saleChest_);
    saleChest_ = SpecialChest::create(engine::boundTo(alive_.token(), [this] { showSaleBundle(true); }),
                                      kChestRepeatSeconds);
    const ChestPlace place = saleChestPlace(*saleChest_);
    // The inverse scale keeps the title at its full size: a chest at 0.8 gets a title at 1.25, and
    // the product is 1. It is set after the chest has been measured, so the enlarged title does
    // not enter the placement.
    saleChest_->setTitleScale(1.0f / place.scale);
    growChest(saleChest_, place);
}

// Replaces the held chest, or just removes it when there is no bonus. The new one has no parent
// until showBonus() puts it on the layer.
void LobbyArrival::createBonus(const std::optional<LimitedBonusInfo>& bonus) {
    dropChest(bonusChest_);
    if (!bonus) {
        return;
    }
    bonusChest_ = SpecialChest::create(
        engine::boundTo(alive_.token(), [this] { calls_.collectLimited ? calls_.collectLimited() : void(); }),
        kChestRepeatSeconds, true, bonus);
    // A tap while the tower is locked would take the chest away with nothing collected.
    bonusChest_->setTapAllowed([this] { return !calls_.touchLocked || !calls_.touchLocked(); });
}

void LobbyArrival::showBonus() {
    // A chest already on the layer is left alone, so a later round of checks does not make it grow
    // again from nothing.
    if (!bonusChest_ || bonusChest_->isDestroyed() || bonusChest_->parent()) {
        return;
    }
    const ChestPlace place = bonusChestPlace(*bonusChest_);
    bonusChest_->setTitleScale(1.0f / place.scale);
    growChest(bonusChest_, place);
}

namespace {

// The chest's whole picture (glow, lid and base) at its full size, about its origin.
engine::Rectangle fullSizeBounds(SpecialChest& chest) {
    // Leaves the chest at scale 1; growChest() then sets it to 0 before it is added.
    chest.setScale(1.0f);
    return chest.getBounds(&chest);
}

}  // namespace

// The chests stand in the sky right of the tower: where it is narrower than a chest, the chest
// shrinks to it rather than cover the floors' right ends.
float LobbyArrival::scaleBesideTower(const engine::Rectangle& fullSize) const {
    // With a screen 480 wide and the tower ending at 360, the room is 480 - 360 - 8 = 112, so a
    // picture 140 wide gets 0.8. A room of 56 would give 0.4 and is held at kChestMinScale, where
    // the chest may reach over the tower. An empty picture keeps scale 1, which avoids a division
    // by zero.
    const float screenWidth = GameDisplayHelpers::ScreenSize().width;
    const float towerRight = calls_.towerRight ? calls_.towerRight() : 0.0f;
    const float room = screenWidth - towerRight - 2.0f * kChestMargin;
    return fullSize.width > 0.0f ? std::clamp(room / fullSize.width, kChestMinScale, 1.0f) : 1.0f;
}

// At the top: it covers no floor, none of the heads-up buttons and not the sale chest of the bottom
// right corner.
LobbyArrival::ChestPlace LobbyArrival::bonusChestPlace(SpecialChest& chest) const {
    const engine::Rectangle bounds = fullSizeBounds(chest);
    const float screenWidth = GameDisplayHelpers::ScreenSize().width;
    const float scale = scaleBesideTower(bounds);
    // The bounds are relative to the origin, so they are scaled and subtracted to place the
    // picture's edges. With right 70, top -50 and scale 0.8 on a screen 480 wide, the origin is at
    // (420, 74), the picture's right edge at 476 and its top at 34.
    return {.at = {screenWidth - kChestMargin - bounds.right() * scale, kBonusChestTop - bounds.y * scale},
            .scale = scale};
}

// In the bottom right corner with all of its picture on the screen.
LobbyArrival::ChestPlace LobbyArrival::saleChestPlace(SpecialChest& chest) const {
    const engine::Rectangle bounds = fullSizeBounds(chest);
    const auto screen = GameDisplayHelpers::ScreenSize();
    const float scale = scaleBesideTower(bounds);
    // The smaller value wins on each axis: the usual corner spot or the one that keeps the margin.
    // At 480 by 320 with scale 0.8, right 70 and bottom 40, x is min(448, 420) = 420 and y is
    // min(292, 284) = 284.
    return {.at = {std::min(screen.width - kSaleChestLeftOfRight * scale,
                            screen.width - kChestMargin - bounds.right() * scale),
                   std::min(screen.height - kSaleChestAboveBottom * scale,
                            screen.height - kChestMargin - bounds.bottom() * scale)},
            .scale = scale};
}

// Grows the chest about its origin, up to the fitted scale rather than to 1. If the layer is gone,
// the chest stays held but unseen.
void LobbyArrival::growChest(const std::shared_ptr<SpecialChest>& chest, ChestPlace place) {
    const auto layer = chestLayer_.lock();
    if (!layer) {
        return;
    }
    chest->setPosition(place.at.x, place.at.y);
    chest->setScale(0.0f);
    layer->addChild(chest);
    GameServices::juggler().tween(chest, kChestGrowSeconds).scaleTo(place.scale);
}

// Takes the member by reference so that it ends up null; a null chest is accepted, so callers need
// not check.
void LobbyArrival::dropChest(std::shared_ptr<SpecialChest>& chest) {
    if (chest) {
        chest->removeFromParent();
        chest->destroy();
        chest.reset();
    }
}
