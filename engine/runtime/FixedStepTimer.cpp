#include "engine/runtime/FixedStepTimer.h"

#include <algorithm>

namespace engine {

FixedStepTimer::FixedStepTimer(double stepSeconds, int maxStepsPerFrame)
    : stepSeconds_(stepSeconds), maxStepsPerFrame_(std::max(1, maxStepsPerFrame)) {}

void FixedStepTimer::reset(double now) {
    last_ = now;
    owed_ = 0.0;
}

int FixedStepTimer::takeDueSteps(double now) {
    owed_ += std::max(0.0, now - last_);
    last_ = now;
    // A hair of tolerance so that 1/60 s measured as 0.0166666 still yields its step.
    const double tolerance = stepSeconds_ * 1e-6;
    int steps = 0;
    while (owed_ + tolerance >= stepSeconds_ && steps < maxStepsPerFrame_) {
        owed_ -= stepSeconds_;
        ++steps;
    }
    if (owed_ + tolerance >= stepSeconds_) {
        owed_ = 0.0;  // the backlog beyond the catch-up is forgiven
    }
    owed_ = std::max(owed_, 0.0);
    return steps;
}

double FixedStepTimer::secondsToNextStep(double now) const {
    return std::max(0.0, stepSeconds_ - owed_ - std::max(0.0, now - last_));
}

}  // namespace engine
