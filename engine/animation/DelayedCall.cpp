#include "engine/animation/DelayedCall.h"

#include <algorithm>
#include <utility>

namespace engine {

DelayedCall::DelayedCall(double seconds, BoundCallback callback, int repeatCount)
    : callback_(std::move(callback)),
      interval_(seconds > 0.0 ? seconds : 0.0),
      countsFrames_(false),
      repeatsForever_(repeatCount == forever),
      runsLeft_(std::max(repeatCount, 1)) {}

DelayedCall::DelayedCall(Frames frames, BoundCallback callback, int repeatCount)
    : callback_(std::move(callback)),
      interval_(std::max(frames.count, 1)),
      countsFrames_(true),
      repeatsForever_(repeatCount == forever),
      runsLeft_(std::max(repeatCount, 1)) {}

void DelayedCall::advanceTime(double seconds) {
    if (isComplete()) {
        return;
    }
    elapsed_ += countsFrames_ ? 1.0 : seconds;
    // A long frame catches up on every interval it spans, except that a call with no interval
    // runs once per frame instead of without end.
    while (elapsed_ >= interval_ && !isComplete()) {
        elapsed_ -= interval_;
        if (!run() || interval_ <= 0.0) {
            break;
        }
    }
}

bool DelayedCall::isComplete() const {
    return cancelled_ || (!repeatsForever_ && runsLeft_ <= 0) || callback_.isOrphaned();
}

bool DelayedCall::run() {
    if (!repeatsForever_) {
        --runsLeft_;
    }
    callback_();
    return !isComplete();
}

}  // namespace engine
