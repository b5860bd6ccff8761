/*
 * Shows a running bundle sale either as a purchase screen on the state's layer or as a chest on
 * the machine's layer. The two lead into each other: tapping the chest opens the screen, and
 * closing the screen brings the chest back. Each showing checks the sale anew, while the chest's
 * place is worked out once, in the constructor.
 */
#include "SlotMachine/PlaySaleBundle.h"

#include <algorithm>

#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "Lobby/OfferChest.h"
#include "PurchaseBundle/PurchaseBundleScreen.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/SpinButton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "dialogs/DialogPurchaseBundleComplete.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Sprite.h"

PlaySaleBundle::PlaySaleBundle(engine::Sprite& stateLayer, std::shared_ptr<engine::Sprite> machineLayer,
                               std::shared_ptr<SpinButton> spinButton,
                               std::weak_ptr<BalanceManager> balanceManager,
                               const engine::Rectangle& chestRoom)
    : stateLayer_(std::static_pointer_cast<engine::Sprite>(stateLayer.shared_from_this())),
      machineLayer_(std::move(machineLayer)),
      spinButton_(std::move(spinButton)),
      balanceManager_(std::move(balanceManager)),
      answers_(std::make_shared<StoreScreenDelegate>()),
      chestPlace_(chestPlaceIn(chestRoom)) {
    answers_->purchaseBundleCompleted = engine::boundTo(
        alive_.token(), [this](const BundleInfo& bundle) { purchaseBundleCompleted(bundle); });
}

PlaySaleBundle::~PlaySaleBundle() = default;

PlaySaleBundle::ChestPlace PlaySaleBundle::chestPlaceIn(const engine::Rectangle& room) {
    // A chest that is never shown measures the pictures: lid, glow and base at full size.
    const auto probe = std::make_shared<SpecialChest>([] {});
    const engine::Rectangle full = probe->getBounds(probe.get());
    probe->destroy();
    // For a picture 150 wide, a room of 100 gives (100 - 4) / 150 = 0.64, while a room of 50 gives
    // 0.31 and is raised to 0.45. A picture without width would divide by zero, so it takes the
    // usual scale.
    const float scale = full.width > 0.0f ? std::clamp((room.width - 2.0f * kChestMargin) / full.width,
                                                       kChestMinScale, kChestScale)
                                          : kChestScale;
    // The bounds need not start at the origin, so the scaled right and bottom edges are lined up,
    // not the width and height. With room.right() 480, full.right() 75 and scale 0.64, x is 480 -
    // 2 - 48 = 430.
    return {.at = {room.right() - kChestMargin - full.right() * scale, room.bottom() - full.bottom() * scale},
            .scale = scale};
}

void PlaySaleBundle::showSaleBundle(bool popup) {
    auto& user = UserInfo::getInstance();
    // Must come before bundleSale is read, so that the test below sees the sale's present state.
    user.evaluateBundleExpiration();
    const auto layer = stateLayer_.lock();
    if (!user.bundleSale || !layer) {
        return;
    }
    if (!popup) {
        showChest();
        return;
    }
    auto screen = PurchaseBundleScreen::create();
    screen->setDelegate(answers_);
    // Closing goes through the full check again, so a sale that ended while the screen was open
    // brings up no chest.
    screen->onCloseComplete = engine::boundTo(alive_.token(), [this] { showSaleBundle(false); });
    screen->shrinkIntoOnClose(chestPlace_.at);
    screen_ = screen;
    layer->addChild(screen);
}

void PlaySaleBundle::showChest() {
    // Any earlier chest goes first, so repeated calls never stack two.
    dropChest();
    if (!machineLayer_) {
        return;
    }
    chest_ = SpecialChest::create(engine::boundTo(alive_.token(), [this] { showSaleBundle(true); }),
                                  kChestRepeatSeconds);
    // A chest smaller than usual keeps its titles at their usual size.
    chest_->setTitleScale(kChestScale / chestPlace_.scale);
    chest_->setPosition(chestPlace_.at.x, chestPlace_.at.y);
    chest_->setScale(0.0f);
    machineLayer_->addChild(chest_);
    GameServices::juggler().tween(chest_, kChestGrowSeconds).scaleTo(chestPlace_.scale);
    // The chest was just added on top, so the spin button is raised above it. The index counts
    // this layer's children, hence the check of the parent.
    if (spinButton_ && spinButton_->parent() == machineLayer_.get()) {
        machineLayer_->setChildIndex(spinButton_.get(), machineLayer_->numChildren() - 1);
    }
}

void PlaySaleBundle::purchaseBundleCompleted(const BundleInfo& bundle) {
    if (const auto layer = stateLayer_.lock()) {
        layer->addChild(DialogPurchaseBundleComplete::create(bundle, balanceManager_.lock()));
    }
}

void PlaySaleBundle::dropChest() {
    if (chest_) {
        chest_->removeFromParent();
        chest_->destroy();
        chest_.reset();
    }
}

void PlaySaleBundle::destroy() {
    alive_.invalidate();
    dropChest();
    answers_.reset();
    machineLayer_.reset();
    spinButton_.reset();
}
