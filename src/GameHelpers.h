#pragma once

#include "engine/runtime/Clock.h"

// The small static helpers that nearly every class calls. They keep no state.
class GameHelpers {
public:
    // (date2 - date1) in seconds, the fraction kept; (now, deadline) gives the time left.
    static double SecondsBetweenDates(engine::Clock::WallTime date1, engine::Clock::WallTime date2);
};
