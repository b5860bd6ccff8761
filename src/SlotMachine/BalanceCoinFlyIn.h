#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class DelayedCall;
class DisplayObjectContainer;
class Image;
class Timeline;
}  // namespace engine

// One source of coins for the balance bar: a spin's line wins that end in one grid cell.
struct CoinGroup {
    std::int64_t amt = 0;    // credits won there
    engine::Point position;  // stage coordinates
};

// The coins of a spin's line wins flying into the balance bar, owned by the bar. Each coin hops
// out of its win, waits its turn and flies to the bar's coin icon, where its landing ticks the
// bar by one; the bar rolls up once the last coin has had time to land. A spin started while
// coins still wait sends them straight in.
class BalanceCoinFlyIn {
public:
    static constexpr int kMaxCoinsPerGroup = 40;
    static constexpr double kStagger = 0.02;  // between the hops of two coins of a group
    static constexpr double kHopSeconds = 0.2;
    static constexpr double kWaitSeconds = 0.5;
    static constexpr double kWaitStagger = 0.03;  // each later coin waits this much longer
    static constexpr double kStepSeconds = 0.01;  // between the steps after the wait
    static constexpr double kFlightSeconds = 0.3;
    static constexpr double kHurrySeconds = 0.3;

    struct Bar {
        // The bar's coin icon in the layer's coordinates, and its scale.
        std::function<engine::Point()> iconPosition;
        std::function<float()> iconScale;
        std::function<void()> balanceUpTick;
        std::function<void()> balanceRollUp;
    };

    // Coins are drawn on `layer` (the bar); everything they do is bound to `owner`.
    BalanceCoinFlyIn(engine::DisplayObjectContainer& layer, engine::OwnerToken owner, Bar bar);
    ~BalanceCoinFlyIn();
    BalanceCoinFlyIn(const BalanceCoinFlyIn&) = delete;
    BalanceCoinFlyIn& operator=(const BalanceCoinFlyIn&) = delete;

    // Ends an earlier fly-in and starts this one.
    void flyCoinsIn(const std::vector<CoinGroup>& groups);
    // A spin started: the waiting coins fly straight in and the bar rolls up after them.
    void hurryWaitingCoins();
    // Ends every coin and the pending roll-up; nothing of this fly-in calls the bar any more.
    void endAll();

    // Coins that have not yet started their flight to the icon.
    std::size_t waitingCount() const;
    // Coins still on the layer.
    std::size_t coinCount() const { return coins_.size(); }

private:
    struct Coin {
        std::shared_ptr<engine::Image> image;
        std::shared_ptr<engine::Timeline> sequence;
        bool waiting = true;
    };

    void addGroup(const CoinGroup& group, double& longestSequence);
    void startCoin(const std::shared_ptr<Coin>& coin, engine::Point start, int index);
    void land(const std::shared_ptr<Coin>& coin, bool withSound);
    void removeCoin(const std::shared_ptr<Coin>& coin);
    void endSequences();

    engine::DisplayObjectContainer& layer_;
    engine::OwnerToken owner_;
    Bar bar_;
    std::vector<std::shared_ptr<Coin>> coins_;
    std::shared_ptr<engine::DelayedCall> rollUp_;
};
