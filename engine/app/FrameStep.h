#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/animation/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/runtime/FixedStepTimer.h"
#include "engine/runtime/MainQueue.h"

namespace engine {

// The logic of a frame, the same for the game and for its tests. What worker threads and
// answered requests handed to the game thread runs first; then every logic step moves the frame
// hook, the juggler and the stage (whose enter-frame event drives scroll containers, movie clips
// and text cursors), in that order. Application owns one over its queue, juggler and stage; the
// game's test world owns one over its own, so a test steps exactly what the game steps.
class FrameStep {
public:
    using Hook = std::function<void(double stepSeconds)>;

    static constexpr double kStepSeconds = FixedStepTimer::kDefaultStepSeconds;

    FrameStep(MainQueue& queue, Juggler& juggler, std::shared_ptr<Stage> stage);

    // Runs at the start of every logic step, before the juggler and the enter-frame event.
    void setHook(Hook hook) { hook_ = std::move(hook); }

    // Runs the work queued before this call; returns how many tasks ran.
    std::size_t drainQueue();
    // One logic step of `seconds`.
    void step(double seconds);

    const std::shared_ptr<Stage>& stage() const { return stage_; }

private:
    MainQueue& queue_;
    Juggler& juggler_;
    std::shared_ptr<Stage> stage_;
    Hook hook_;
};

}  // namespace engine
