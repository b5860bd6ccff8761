#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/runtime/Lifetime.h"
#include "widgets/CoinFlyOutSettings.h"

class CoinTarget;

// The burst of coins a screen granting credits flies into the balance bar: the coins pop out in
// the screen's coin layer, scatter, wait in a staggered queue and fly one after the other to the
// bar's coin icon, each landing ticking the bar by one credit; when the last one is due, the end
// action counts the bar up to the true balance. The credits are in the player's balance before
// the coins start; the flight only brings the shown figure up to it.
//
// The screen owns its fly-out and calls `release` (or drops it) when it goes: from then on no
// landing ticks the bar and a pending end action is cancelled, unless the settings bind it to the
// bar itself. The coins are children of the coin layer and leave the screen with it; each is held
// by its own tracks until it lands, so those run out harmlessly and still sound.
class CoinFlyOut {
public:
    // Timing shared by every screen (seconds): each coin index adds a lag before it appears and
    // to its pause before it flies.
    static constexpr double kLagPerCoin = 0.005;
    static constexpr double kPause = 0.5;
    static constexpr double kPausePerCoin = 0.02;
    static constexpr double kFlightSeconds = 0.2;
    static constexpr double kLandingStep = 0.01;
    static constexpr double kGrowthSeconds = 0.2;

    CoinFlyOut(std::weak_ptr<CoinTarget> bar, CoinFlyOutSettings settings);
    ~CoinFlyOut();
    CoinFlyOut(const CoinFlyOut&) = delete;
    CoinFlyOut& operator=(const CoinFlyOut&) = delete;

    // Flies min(amount, cap) coins in `layer`; `afterEnd` runs right after the end action, bound
    // to this fly-out. Several flights may run at once.
    void fly(engine::DisplayObjectContainer& layer, std::int64_t amount, std::function<void()> afterEnd = {});
    // The screen is going: lets go of the bar and cancels what is still pending for it.
    void release();

    static int coinCount(std::int64_t amount, int cap);
    // When the end action runs after the start, for `coins` coins.
    static double endSeconds(int coins, double scatterSeconds);

    const CoinFlyOutSettings& settings() const { return settings_; }

private:
    // What the landings of coins in flight share with the fly-out: the bar while it is held.
    struct Hold {
        std::weak_ptr<CoinTarget> bar;
    };

    std::shared_ptr<engine::DisplayObject> makeCoin() const;
    void launch(const std::shared_ptr<engine::DisplayObject>& coin, int index, engine::Point target,
                float scale);
    void scheduleEnd(int coins, std::function<void()> afterEnd);
    static void land(const std::shared_ptr<engine::DisplayObject>& coin, int index, const Hold& hold);

    CoinFlyOutSettings settings_;
    std::shared_ptr<Hold> hold_;
    engine::Lifetime pending_;
};
