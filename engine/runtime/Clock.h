#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The one source of time for the game: a monotonic clock for timings and a wall clock for dates
// (tournament ends, bonus deadlines). Tests swap in a ManualClock and move both by hand.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    // Monotonic seconds since an arbitrary origin.
    virtual double seconds() const = 0;
    virtual WallTime wallTime() const = 0;

    std::int64_t milliseconds() const { return static_cast<std::int64_t>(seconds() * 1000.0); }
    // Seconds since the Unix epoch.
    double wallSeconds() const;

    // `seconds` after (or, negative, before) `from`, taken as at most a century either way: a
    // countdown a server sends can be any 64-bit number, and a time point only holds ±292 years.
    static WallTime wallTimeAfter(WallTime from, std::int64_t seconds);
};

class RealClock final : public Clock {
public:
    RealClock();

    double seconds() const override;
    WallTime wallTime() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime wallStart = WallTime{std::chrono::seconds(1'800'000'000)});

    double seconds() const override { return seconds_; }
    WallTime wallTime() const override;

    // Moves the monotonic clock and the wall clock forward together.
    void advance(double seconds);
    // Moves only the wall clock (a player changing the device date).
    void setWallTime(WallTime wallTime);

private:
    double seconds_ = 0.0;
    WallTime wallStart_;
    double wallOffsetSeconds_ = 0.0;
};

}  // namespace engine
