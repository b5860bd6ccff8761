#pragma once

#include <memory>
#include <vector>

#include "engine/display/Touch.h"

namespace engine {

class Stage;

// Turns raw touch reports (from the window's mouse, the headless driver or a test) into touch
// events on the stage's objects.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    // A began finds its target by a hit test; later phases of the same id go to that target.
    // Phases for an id that is not down are ignored; a second began for an id still down ends the
    // first touch before the new one starts.
    void inject(int id, TouchPhase phase, Point globalLocation);

    int activeTouchCount() const { return static_cast<int>(touches_.size()); }

private:
    std::shared_ptr<Touch> find(int id) const;
    void dispatch(const std::shared_ptr<Touch>& changed);
    void markOthersStationary(const Touch& changed);

    Stage& stage_;
    std::vector<std::shared_ptr<Touch>> touches_;
};

}  // namespace engine
