#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "SlotMachine/WheelStrip.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

class ItemData;
class WheelItem;

// One reel of the reel window: a strip of symbols that scrolls down a fixed step every frame while
// a spin is pending and settles on its three stop symbols. The reel to the left must have begun
// to settle before this one brings its stop symbols in, so reels stop left to right. Its origin is
// the centre of the middle row; the window owns it.
class Wheel : public engine::Sprite {
public:
    static constexpr float kItemSpacing = 70.0f;
    static constexpr float kSpinSpeed = kItemSpacing / 5.0f;
    static constexpr float kLowestAcceptablePosition = 140.0f;
    static constexpr std::size_t kShownWhileTurning = 5;
    static constexpr double kSettleSeconds = 0.7;
    static constexpr double kSpinSoundStopSeconds = 0.3;
    static constexpr double kReportSeconds = 0.71;

    Wheel(const std::vector<std::shared_ptr<ItemData>>& items, int wheelNumber);
    static std::shared_ptr<Wheel> create(const std::vector<std::shared_ptr<ItemData>>& items,
                                         int wheelNumber) {
        return std::make_shared<Wheel>(items, wheelNumber);
    }

    int wheelNumber() const { return wheelNumber_; }
    bool isSpinning() const { return isSpinning_; }
    bool allowNextWheelToStop() const { return allowNextWheelToStop_; }
    void setWheelToWaitFor(std::weak_ptr<const Wheel> wheel) { wheelToWaitFor_ = std::move(wheel); }
    // The third reel reports its settle to the window through this.
    void setDelegate(std::function<void()> lastWheelStopped) { delegate_ = std::move(lastWheelStopped); }
    const WheelStrip& strip() const { return strip_; }

    void setStopItems(int top, int middle, int bottom);
    void spinWithDelay(double delay);
    // Row 1 top, 2 middle, 3 bottom, at rest; null elsewhere or while moving.
    std::shared_ptr<WheelItem> wheelItemAtStoppedPosition(int row) const;
    void highlightItems(const std::vector<std::shared_ptr<WheelItem>>& items) const;
    void highlightMinigameItem() const;
    // Opens every chest among the stop symbols; the carrier of the last, or null.
    std::shared_ptr<engine::Sprite> highlightWinOnlyItem() const;
    // The chest among the stop symbols that the window would open, or null.
    std::shared_ptr<WheelItem> winOnlyStopItem() const;
    std::vector<std::shared_ptr<ItemData>> itemIdsUnique() const { return strip_.itemIdsUnique(); }

    void destroy() override;

private:
    void startTurning();
    void step();
    void bringInNextSymbol();
    bool stopSymbolsLinedUp() const;
    void settle();
    void finishSettle();
    bool stopsDue() const;
    // The chests among the stop symbols, in strip order.
    std::vector<std::shared_ptr<WheelItem>> winOnlyStopItems() const;

    WheelStrip strip_;
    int wheelNumber_;
    bool isSpinning_ = false;
    bool allowNextWheelToStop_ = false;
    std::weak_ptr<const Wheel> wheelToWaitFor_;
    std::function<void()> delegate_;
    // Everything timed for one spin; a new spin or the end of the reel drops what is left of it.
    engine::Lifetime spinLifetime_;
};
