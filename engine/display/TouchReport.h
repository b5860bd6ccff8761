#pragma once

#include "engine/display/TouchPhase.h"
#include "engine/geom/Point.h"

namespace engine {

// One finger's change as the input source reports it, in stage coordinates.
struct TouchReport {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
};

}  // namespace engine
