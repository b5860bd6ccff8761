/*
 * Turns a number of remaining seconds into a fixed expiry time at construction, measured from the
 * game clock or a given one.
 */
#include "LimitedBonusInfo.h"

#include "common/GameServices.h"

LimitedBonusInfo::LimitedBonusInfo(int secondsRemaining)
    : LimitedBonusInfo(secondsRemaining, *GameServices::clock()) {}

LimitedBonusInfo::LimitedBonusInfo(int secondsRemaining, const engine::Clock& clock)
    : expDate(engine::Clock::wallTimeAfter(clock.wallTime(), secondsRemaining)) {}
