/*
 * Opens the credits store for its owner and turns the store's reports into result dialogs. The
 * answers object is built once and handed to each store as its delegate; its purchase reports come
 * back to this object through callbacks tied to alive_. store_ doubles as the "already open" flag,
 * so each way a store ends has to empty it: purchaseCompleted just lets go, while dropStore also
 * takes the screen down.
 */
#include "InAppPurchaseManager/StoreScreenHost.h"

#include <string>

#include "GameConstants.h"
#include "InAppPurchaseManager/ProductInformation.h"
#include "InAppPurchaseManager/PurchasePowerupScreen.h"
#include "InAppPurchaseManager/StoreScreenDelegate.h"
#include "SlotMachine/BalanceManager.h"
#include "dialogs/DialogPurchaseComplete.h"
#include "dialogs/DialogPurchaseInitiated.h"
#include "engine/animation/BoundCallback.h"
#include "engine/display/DisplayObjectContainer.h"

StoreScreenHost::StoreScreenHost(Calls calls)
    : calls_(std::move(calls)), answers_(std::make_shared<StoreScreenDelegate>()) {
    // Others can hold the answers longer than this object lives, so the callbacks that capture
    // `this` are bound to its lifetime. The two copied below do not touch this object and stay
    // empty if the owner left them so.
    const engine::OwnerToken owner = alive_.token();
    answers_->purchaseCompleted = engine::boundTo(
        owner,
        [this](const ProductInformation& product, bool initiated) { purchaseCompleted(product, initiated); });
    answers_->purchaseBundleCompleted =
        engine::boundTo(owner, [this](const BundleInfo& bundle) { purchaseBundleCompleted(bundle); });
    answers_->showFriendPicker = calls_.showFriendPicker;
    answers_->facebookLoginOptionSelected = calls_.facebookLoginOptionSelected;
}

StoreScreenHost::~StoreScreenHost() {
    // Invalidated before the store is dropped, so that the bound callbacks are already cut off
    // while the screen is being destroyed.
    alive_.invalidate();
    dropStore();
}

void StoreScreenHost::purchaseCredits(bool outOfCredits) {
    if (store_ || (calls_.mayOpen && !calls_.mayOpen())) {
        return;
    }
    const auto layer = calls_.storeLayer ? calls_.storeLayer() : nullptr;
    // Checked before the screen is created: store_ stays null and a later call can try again.
    if (!layer) {
        return;
    }
    store_ = PurchasePowerupScreen::create(std::string(GameConstants::CREDITS));
    if (outOfCredits) {
        store_->setStyleOutOfCredits();
    }
    // The delegate and the closing callback are in place before the screen joins the layer.
    store_->setDelegate(answers_);
    store_->onCloseComplete = engine::boundTo(alive_.token(), [this] { dropStore(); });
    layer->addChild(store_);
}

void StoreScreenHost::purchaseCompleted(const ProductInformation& product, bool initiated) {
    // The store closes itself right after this answer, without onCloseComplete.
    store_.reset();
    const auto layer = calls_.resultLayer ? calls_.resultLayer() : nullptr;
    if (!layer) {
        return;
    }
    const auto bar = calls_.balanceManager ? calls_.balanceManager() : nullptr;
    if (initiated) {
        layer->addChild(DialogPurchaseInitiated::create(product.productType, product.itemAmount, bar));
    } else {
        layer->addChild(DialogPurchaseComplete::create(product.productType, product.itemAmount, bar));
    }
}

// Until the bundle's own result dialog takes this answer, the bar shows what the bundle brought.
void StoreScreenHost::purchaseBundleCompleted(const BundleInfo&) {
    if (const auto bar = calls_.balanceManager ? calls_.balanceManager() : nullptr) {
        bar->balanceRollUp();
    }
}

void StoreScreenHost::dropStore() {
    // Moving empties store_ first, so a nested call finds nothing to drop, and the local pointer
    // keeps the screen alive until destroy returns.
    if (const auto store = std::move(store_)) {
        store->removeFromParent();
        store->destroy();
    }
}
