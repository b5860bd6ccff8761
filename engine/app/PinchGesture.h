#pragma once

#include <array>

#include "engine/display/Stage.h"
#include "engine/display/TouchReport.h"
#include "engine/geom/Point.h"

namespace engine {

// Two fingers that pinch about a point, as touch reports: what the mouse wheel and a headless
// script's pinch step make, so a game hears one kind of gesture from a screen, a wheel and a
// script. Both fingers aim at what lies under the centre (inject `down` with the centre as aim). The distance
// between them goes from 2 × kHalfSpan to that times the factor (above 1 spreads, below 1 closes).
struct PinchGesture {
    // Clear of the mouse's touch (0) and the scripted finger's (1).
    static constexpr int kFirstTouchId = 100;
    static constexpr float kHalfSpan = 40.0f;

    Point centre;
    float factor = 1.0f;

    std::array<TouchReport, 2> down() const;
    // The fingers a share (0 to 1) of the way from their start to their end.
    std::array<TouchReport, 2> movedTo(float progress) const;
    // The second finger lifts first, so the gesture ends on one finger's lift.
    TouchReport liftSecond() const;
    TouchReport liftFirst() const;

    // The whole gesture in one go (a wheel turn): each change its own round of events.
    void injectAtOnce(Stage& stage) const;

private:
    std::array<TouchReport, 2> at(TouchPhase phase, float halfSpan) const;
};

}  // namespace engine
