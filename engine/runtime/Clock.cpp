/*
 * Implements a clock that reads the system and one that moves only when told to. The manual clock
 * keeps its wall time as a start plus an offset, so advancing moves both times while setting the
 * date leaves the monotonic one alone.
 */
#include "engine/runtime/Clock.h"

#include <algorithm>

namespace engine {

double Clock::wallSeconds() const {
    return std::chrono::duration<double>(wallTime().time_since_epoch()).count();
}

Clock::WallTime Clock::wallTimeAfter(WallTime from, std::int64_t seconds) {
    // Counts 366 days for each year, 3,162,240,000 seconds in all, so the bound is slightly over a
    // calendar century.
    constexpr std::int64_t kCentury = 100LL * 366 * 24 * 60 * 60;
    return from + std::chrono::seconds(std::clamp(seconds, -kCentury, kCentury));
}

RealClock::RealClock() : origin_(std::chrono::steady_clock::now()) {}

double RealClock::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

Clock::WallTime RealClock::wallTime() const {
    return std::chrono::system_clock::now();
}

ManualClock::ManualClock(WallTime wallStart) : wallStart_(wallStart) {}

Clock::WallTime ManualClock::wallTime() const {
    return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(wallOffsetSeconds_));
}

void ManualClock::advance(double seconds) {
    // Ignoring zero and negative steps keeps `seconds()` from running backwards.
    if (seconds <= 0.0) {
        return;
    }
    seconds_ += seconds;
    wallOffsetSeconds_ += seconds;
}

void ManualClock::setWallTime(WallTime wallTime) {
    wallStart_ = wallTime;
    // Without this reset, earlier advances would be added on top of the new date.
    wallOffsetSeconds_ = 0.0;
}

}  // namespace engine
