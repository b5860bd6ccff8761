#pragma once

#include <functional>
#include <memory>

#include "engine/display/Stage.h"

namespace engine {

// One finger that taps and drags on a stage the way a player's does, with frames between its
// reports: what a headless script's tap and drag steps do, and what the game's tests do through
// their world. Whoever runs the frames hands in how to run them; the finger holds the stage.
class ScriptedFinger {
public:
    using RunFor = std::function<void(double seconds)>;

    static constexpr int kTouchId = 1;
    static constexpr int kDragSteps = 10;

    ScriptedFinger(std::shared_ptr<Stage> stage, RunFor runFor);

    // Down, a frame, up, a frame.
    void tap(float x, float y);
    // Down, then ten frames each followed by a move a tenth further, then up and a frame.
    void drag(float fromX, float fromY, float toX, float toY);
    // Two fingers about the point moving apart by the factor (PinchGesture) in ten frames, then
    // one lifting, a frame, the other lifting and a frame.
    void pinch(float x, float y, float factor);

private:
    std::shared_ptr<Stage> stage_;
    RunFor runFor_;
};

}  // namespace engine
