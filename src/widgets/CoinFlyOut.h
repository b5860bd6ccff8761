#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/display/Sprite.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

class CoinTarget;

// The coins that a screen granting credits flies into the balance bar: each hops out of the
// screen's content, flies to the target's coin location while shrinking to its scale, and ticks
// the target as it lands; once the last one is in, the target rolls up and `onFinished` runs.
// The credits are already in the player's balance by then, so the ticks and the roll-up count
// toward it.
//
// The flight is a child of the layer it starts on (the dialog's content) and belongs to it:
// destroyed with the dialog, it never ticks or rolls up the target afterwards. The target is
// held weakly; a bar that is gone is simply not told.
class CoinFlyOut : public engine::Sprite {
public:
    static constexpr int kMaxCoins = 50;
    static constexpr double kStagger = 0.04;
    static constexpr double kHopSeconds = 0.2;
    static constexpr double kFlightSeconds = 0.5;

    CoinFlyOut(std::weak_ptr<CoinTarget> target, int coins);
    // At most `maxCoins` coins for that many credits; none for none.
    static std::shared_ptr<CoinFlyOut> create(std::weak_ptr<CoinTarget> target, std::int64_t credits,
                                              int maxCoins = kMaxCoins);

    // Sends the coins from `from` (in the parent's coordinates); call it once the flight is on
    // the stage, where the target's location can be found.
    void start(engine::Point from, std::function<void()> onFinished = {});
    // Ends the flight now (a dialog closing early): the remaining coins go without ticking and
    // the target rolls up at once. Nothing happens after a flight has finished.
    void finish();

    int coinCount() const { return coinCount_; }
    int coinsLanded() const { return landed_; }
    bool isFinished() const { return finished_; }

    void destroy() override;

private:
    void launch(const std::shared_ptr<engine::DisplayObject>& coin, int index, engine::Point landing,
                float scale);
    void land(const std::shared_ptr<engine::DisplayObject>& coin, int index);
    void complete();

    std::weak_ptr<CoinTarget> target_;
    int coinCount_;
    int landed_ = 0;
    bool started_ = false;
    bool finished_ = false;
    std::function<void()> onFinished_;
    engine::Lifetime alive_;
};
