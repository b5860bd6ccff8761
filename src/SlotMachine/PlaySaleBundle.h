#pragma once

#include <memory>

#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"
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
    static constexpr int kChestRepeatSeconds = 20;
    static constexpr float kChestScale = 0.8f;
    // Where the room is narrower the chest still stays big enough to find and tap.
    static constexpr float kChestMinScale = 0.45f;
    static constexpr float kChestMargin = 2.0f;
    static constexpr double kChestGrowSeconds = 0.5;

    // Where the chest stands and how big: in the bottom right corner of the room, as big as the
    // room's width allows up to kChestScale; a room narrower than the smallest chest lets it
    // reach out to the left.
    struct ChestPlace {
        engine::Point at;
        float scale = kChestScale;
    };
    static ChestPlace chestPlaceIn(const engine::Rectangle& room);

    // The screen and its result go on the state's layer; the chest on the machine's, under the
    // spin button, in chestRoom (machine layer coordinates).
    PlaySaleBundle(engine::Sprite& stateLayer, std::shared_ptr<engine::Sprite> machineLayer,
                   std::shared_ptr<SpinButton> spinButton, std::weak_ptr<BalanceManager> balanceManager,
                   const engine::Rectangle& chestRoom);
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
    ChestPlace chestPlace_;
    std::shared_ptr<SpecialChest> chest_;
    engine::Lifetime alive_;
};
