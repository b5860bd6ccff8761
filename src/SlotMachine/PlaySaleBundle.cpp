#include "SlotMachine/PlaySaleBundle.h"

#include "GameDisplayHelpers.h"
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
                               std::weak_ptr<BalanceManager> balanceManager)
    : stateLayer_(std::static_pointer_cast<engine::Sprite>(stateLayer.shared_from_this())),
      machineLayer_(std::move(machineLayer)),
      spinButton_(std::move(spinButton)),
      balanceManager_(std::move(balanceManager)),
      answers_(std::make_shared<StoreScreenDelegate>()) {
    answers_->purchaseBundleCompleted = engine::boundTo(
        alive_.token(), [this](const BundleInfo& bundle) { purchaseBundleCompleted(bundle); });
}

PlaySaleBundle::~PlaySaleBundle() = default;

void PlaySaleBundle::showSaleBundle(bool popup) {
    auto& user = UserInfo::getInstance();
    user.evaluateBundleExpiration();
    const auto layer = stateLayer_.lock();
    if (!user.bundleSale || !layer) {
        return;
    }
    if (!popup) {
        showChest();
        return;
    }
    const auto screenSize = GameDisplayHelpers::ScreenSize();
    auto screen = PurchaseBundleScreen::create();
    screen->setDelegate(answers_);
    screen->onCloseComplete = engine::boundTo(alive_.token(), [this] { showSaleBundle(false); });
    screen->shrinkIntoOnClose(
        {screenSize.width / 2.0f + kChestRightOfCentre, screenSize.height - kChestAboveBottom});
    screen_ = screen;
    layer->addChild(screen);
}

void PlaySaleBundle::showChest() {
    dropChest();
    if (!machineLayer_) {
        return;
    }
    chest_ = SpecialChest::create(engine::boundTo(alive_.token(), [this] { showSaleBundle(true); }),
                                  kChestRepeatSeconds);
    const auto screenSize = GameDisplayHelpers::ScreenSize();
    chest_->setPosition(screenSize.width / 2.0f + kChestRightOfCentre, screenSize.height - kChestAboveBottom);
    chest_->setScale(0.0f);
    machineLayer_->addChild(chest_);
    GameServices::juggler().tween(chest_, kChestGrowSeconds).scaleTo(kChestScale);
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
