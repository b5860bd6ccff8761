/*
 * Builds the touch reports of a level two-finger pinch from the centre and factor alone. No
 * progress is kept between calls, so the caller must send down, moves and lifts in that order.
 */
#include "engine/app/PinchGesture.h"

namespace engine {

std::array<TouchReport, 2> PinchGesture::at(TouchPhase phase, float halfSpan) const {
    return {TouchReport{kFirstTouchId, phase, {centre.x - halfSpan, centre.y}},
            TouchReport{kFirstTouchId + 1, phase, {centre.x + halfSpan, centre.y}}};
}

std::array<TouchReport, 2> PinchGesture::down() const {
    return at(TouchPhase::Began, kHalfSpan);
}

std::array<TouchReport, 2> PinchGesture::movedTo(float progress) const {
    // With factor 1.5, progress 0.5 gives a half span of 40 × 1.25 = 50 and progress 1 gives 60,
    // where the lifts also happen.
    return at(TouchPhase::Moved, kHalfSpan * (1.0f + (factor - 1.0f) * progress));
}

TouchReport PinchGesture::liftSecond() const {
    return at(TouchPhase::Ended, kHalfSpan * factor)[1];
}

TouchReport PinchGesture::liftFirst() const {
    return at(TouchPhase::Ended, kHalfSpan * factor)[0];
}

void PinchGesture::injectAtOnce(Stage& stage) const {
    stage.injectTouches(down(), centre);
    stage.injectTouches(movedTo(1.0f));
    // Lifted one by one: the same id twice in one call would be one round, not two.
    for (const TouchReport& lift : {liftSecond(), liftFirst()}) {
        stage.injectTouches({&lift, 1});
    }
}

}  // namespace engine
