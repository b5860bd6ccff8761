/*
 * Keeps draining and stepping as separate calls, so one drain can precede several steps; the queue
 * and juggler are held by reference and must outlive this object.
 */
#include "engine/app/FrameStep.h"

#include <utility>

namespace engine {

FrameStep::FrameStep(MainQueue& queue, Juggler& juggler, std::shared_ptr<Stage> stage)
    : queue_(queue), juggler_(juggler), stage_(std::move(stage)) {}

std::size_t FrameStep::drainQueue() {
    return queue_.drain();
}

void FrameStep::step(double seconds) {
    if (hook_) {
        hook_(seconds);
    }
    juggler_.advanceTime(seconds);
    stage_->advanceTime(seconds);
}

}  // namespace engine
