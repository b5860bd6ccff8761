#include "LimitedBonusInfo.h"

#include "common/GameServices.h"

LimitedBonusInfo::LimitedBonusInfo(int secondsRemaining)
    : LimitedBonusInfo(secondsRemaining, *GameServices::clock()) {}

LimitedBonusInfo::LimitedBonusInfo(int secondsRemaining, const engine::Clock& clock)
    : expDate(clock.wallTime() + std::chrono::seconds(secondsRemaining)) {}
