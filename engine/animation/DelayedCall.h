#pragma once

#include "engine/animation/Animatable.h"
#include "engine/animation/BoundCallback.h"

namespace engine {

// A delay counted in frames (one frame is one advanceTime of the juggler) instead of seconds.
struct Frames {
    int count = 0;
};

// Runs a callback after a delay, once or again and again with the delay as its interval. Bound to
// an owner, it is dropped without running once the owner is gone. It never runs inside the call
// that scheduled it: a delay of 0 runs in the next advanceTime.
class DelayedCall final : public Animatable {
public:
    static constexpr int forever = 0;

    // `repeatCount` is the number of runs; `forever` never ends.
    DelayedCall(double seconds, BoundCallback callback, int repeatCount = 1);
    DelayedCall(Frames frames, BoundCallback callback, int repeatCount = 1);

    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool repeatsForever() const { return repeatsForever_; }
    // Runs still to come, unless it repeats forever.
    int runsLeft() const { return runsLeft_; }

    void advanceTime(double seconds) override;
    bool isComplete() const override;
    bool belongsTo(const OwnerToken& owner) const override { return callback_.belongsTo(owner); }

private:
    // Runs the callback and tells whether another run is due.
    bool run();

    BoundCallback callback_;
    double interval_;
    bool countsFrames_;
    double elapsed_ = 0.0;
    bool repeatsForever_;
    int runsLeft_;
    bool cancelled_ = false;
};

}  // namespace engine
