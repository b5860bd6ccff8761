#pragma once

#include "engine/geom/Point.h"

// Where every coin that a dialog or a game flies out ends: the balance bar answers it, so the
// coin flights of the reward, purchase, bonus and gift screens need not know the bar's class.
// Flights hold their target weakly; a target that is gone is simply not ticked any more.
class CoinTarget {
public:
    virtual ~CoinTarget() = default;

    // The landing point in stage coordinates and the scale a coin shrinks to on its way.
    virtual engine::Point getCoinLocation() const = 0;
    virtual float getCoinScale() const = 0;
    // One coin landed: the shown balance goes up by one, never past the true balance.
    virtual void balanceUpTick() = 0;
    // The flight is over: the shown balance counts up to the true one.
    virtual void balanceRollUp() = 0;
};
