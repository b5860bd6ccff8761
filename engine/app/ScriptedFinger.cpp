/*
 * Plays taps, drags and pinches on the stage by alternating injected touch reports with one-step
 * runs of the caller's frame loop. Each call blocks until its gesture is over and ends with a lift
 * and a frame, so no touch is left down for the next one.
 */
#include "engine/app/ScriptedFinger.h"

#include <utility>

#include "engine/app/FrameStep.h"
#include "engine/app/PinchGesture.h"

namespace engine {

ScriptedFinger::ScriptedFinger(std::shared_ptr<Stage> stage, RunFor runFor)
    : stage_(std::move(stage)), runFor_(std::move(runFor)) {}

void ScriptedFinger::tap(float x, float y) {
    stage_->injectTouch(kTouchId, TouchPhase::Began, x, y);
    runFor_(FrameStep::kStepSeconds);
    stage_->injectTouch(kTouchId, TouchPhase::Ended, x, y);
    runFor_(FrameStep::kStepSeconds);
}

void ScriptedFinger::drag(float fromX, float fromY, float toX, float toY) {
    stage_->injectTouch(kTouchId, TouchPhase::Began, fromX, fromY);
    // Counting from 1 skips a move at the start point and makes the last t exactly 1. A drag from
    // x 100 to 200 reports 110, 120 and so on up to 200.
    for (int i = 1; i <= kDragSteps; ++i) {
        runFor_(FrameStep::kStepSeconds);
        const float t = static_cast<float>(i) / kDragSteps;
        stage_->injectTouch(kTouchId, TouchPhase::Moved, fromX + (toX - fromX) * t,
                            fromY + (toY - fromY) * t);
    }
    stage_->injectTouch(kTouchId, TouchPhase::Ended, toX, toY);
    runFor_(FrameStep::kStepSeconds);
}

void ScriptedFinger::pinch(float x, float y, float factor) {
    const PinchGesture gesture{{x, y}, factor};
    // Only this call passes the centre as aim; the moves and lifts go without it.
    stage_->injectTouches(gesture.down(), gesture.centre);
    for (int i = 1; i <= kDragSteps; ++i) {
        runFor_(FrameStep::kStepSeconds);
        stage_->injectTouches(gesture.movedTo(static_cast<float>(i) / kDragSteps));
    }
    for (const TouchReport& lift : {gesture.liftSecond(), gesture.liftFirst()}) {
        stage_->injectTouches({&lift, 1});
        runFor_(FrameStep::kStepSeconds);
    }
}

}  // namespace engine
