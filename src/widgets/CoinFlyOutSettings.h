#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/display/DisplayObject.h"
#include "engine/geom/Point.h"

// How one granting screen flies its coins into the balance bar: where they appear, how far they
// scatter, how big they grow, what they look like and what runs when the last one is due. Each
// screen that grants credits takes its own row from the named constructors below and passes it
// to `CoinFlyOut`; nothing else differs between them.
struct CoinFlyOutSettings {
    enum class EndAction {
        none,
        // The bar counts up to the true balance, unless the screen has let go of it meanwhile.
        rollUpWhileHeld,
        // The bar counts up even when the screen is gone by then: the bar's own life decides.
        rollUpBar,
    };

    int cap = 50;
    engine::Point origin;
    // Where the coins appear relative to the origin before they scatter around it.
    engine::Point appearOffset;
    // Half-widths of each coin's random offset from the origin; none keeps it at the origin.
    std::optional<engine::Point> scatter;
    double scatterSeconds = 0.01;
    float peakScale = 1.0f;
    // Makes one coin's picture, pivot already set; the gold coin when empty.
    std::function<std::shared_ptr<engine::DisplayObject>()> picture;
    bool startSounds = false;
    // The first coin to leave lies on top; off, later coins lie over earlier ones.
    bool restack = true;
    EndAction endAction = EndAction::rollUpWhileHeld;

    static CoinFlyOutSettings collectCredits();
    static CoinFlyOutSettings tournamentPrize();
    static CoinFlyOutSettings purchase();
    static CoinFlyOutSettings bundle(engine::Point creditsItem);
    static CoinFlyOutSettings gift(engine::Point rowPoint);
    // The daily wheel's prize, flown from `origin`; powerups pass their badge as the picture.
    static CoinFlyOutSettings dailyWheelPrize(engine::Point origin);
    // The day and friend bonuses: one small coin per credit resting on the bonus picture.
    static CoinFlyOutSettings dailyBonus(engine::Point bonusPicture);
};
