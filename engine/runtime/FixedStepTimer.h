#pragma once

namespace engine {

// Turns the passing of real time into whole logic steps of a fixed length. After a stall (a
// debugger, a slow disk) it catches up at most `maxStepsPerFrame` steps and forgets the rest, so
// the game slows down for a moment instead of freezing while it replays seconds of backlog.
class FixedStepTimer {
public:
    static constexpr double kDefaultStepSeconds = 1.0 / 60.0;
    static constexpr int kDefaultMaxStepsPerFrame = 5;

    explicit FixedStepTimer(double stepSeconds = kDefaultStepSeconds,
                            int maxStepsPerFrame = kDefaultMaxStepsPerFrame);

    double stepSeconds() const { return stepSeconds_; }

    // Starts counting from `now` with nothing owed (at start and after the game was in the background).
    void reset(double now);

    // How many steps are due at `now`, and marks them as taken.
    int takeDueSteps(double now);
    // How long from `now` until the next step is due (0 when one already is).
    double secondsToNextStep(double now) const;

private:
    double stepSeconds_;
    int maxStepsPerFrame_;
    double last_ = 0.0;
    double owed_ = 0.0;
};

}  // namespace engine
