#pragma once

#include <memory>

#include "engine/runtime/Lifetime.h"

namespace engine {
class Sprite;
}
class BalanceManager;
class BundleInfo;
class PurchaseBundleScreen;
class SpecialChest;
class SpinButton;
struct StoreScreenDelegate;

// The bundle sale in play: its screen over the machine the first time the machine meets a sale
// not yet presented, afterwards the chest that offers it again, and the purchase result. The
// play screen builds it with its controls and destroys it with them.
class PlaySaleBundle {
public:
    static constexpr float kChestRightOfCentre = 140.0f;
    static constexpr float kChestAboveBottom = 75.0f;
    static constexpr int kChestRepeatSeconds = 20;
    static constexpr float kChestScale = 0.8f;
    static constexpr double kChestGrowSeconds = 0.5;

    // The screen and its result go on the state's layer; the chest on the machine's, under the
    // spin button.
    PlaySaleBundle(engine::Sprite& stateLayer, std::shared_ptr<engine::Sprite> machineLayer,
                   std::shared_ptr<SpinButton> spinButton, std::weak_ptr<BalanceManager> balanceManager);
    ~PlaySaleBundle();
    PlaySaleBundle(const PlaySaleBundle&) = delete;
    PlaySaleBundle& operator=(const PlaySaleBundle&) = delete;

    // Nothing without an unexpired sale; with popup the screen, else the chest.
    void showSaleBundle(bool popup = false);
    void purchaseBundleCompleted(const BundleInfo& bundle);

    const std::shared_ptr<SpecialChest>& chest() const { return chest_; }
    std::shared_ptr<PurchaseBundleScreen> screen() const { return screen_.lock(); }

    void destroy();

private:
    void showChest();
    void dropChest();

    std::weak_ptr<engine::Sprite> stateLayer_;
    std::shared_ptr<engine::Sprite> machineLayer_;
    std::shared_ptr<SpinButton> spinButton_;
    std::weak_ptr<BalanceManager> balanceManager_;
    std::shared_ptr<StoreScreenDelegate> answers_;
    std::weak_ptr<PurchaseBundleScreen> screen_;
    std::shared_ptr<SpecialChest> chest_;
    engine::Lifetime alive_;
};
