#pragma once

#include "engine/runtime/Clock.h"

// A limited-time credit bonus: the special chest counts down to its expiry.
struct LimitedBonusInfo {
    // Expires that many seconds after the current time of the game clock.
    explicit LimitedBonusInfo(int secondsRemaining);
    LimitedBonusInfo(int secondsRemaining, const engine::Clock& clock);

    engine::Clock::WallTime expDate;
};
