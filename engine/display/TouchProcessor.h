#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/display/Touch.h"
#include "engine/display/TouchReport.h"

namespace engine {

class Stage;

// Turns raw touch reports (from the window's mouse, the headless driver or a test) into touch
// events on the stage's objects.
class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    // Reports that arrive together (two fingers moving in one frame) make one round of events, so
    // a pinch sees both fingers moved at once; each object hears a round once. A began finds its
    // target by a hit test; later phases of the same id go to that target. Phases for an id that
    // is not down are ignored; a second began for an id still down ends the first touch before
    // the new one starts. An id reported twice starts a new round. With `aimAt`, every began
    // finds its target under that point instead of its own location: the fingers of a made-up
    // gesture (the wheel's pinch) all reach what is under the pointer.
    void inject(std::span<const TouchReport> reports, std::optional<Point> aimAt = std::nullopt);

    int activeTouchCount() const { return static_cast<int>(touches_.size()); }

private:
    std::shared_ptr<Touch> find(int id) const;
    // Tells the targets of the changed touches, then forgets the touches that ended.
    void dispatchRound(const std::vector<std::shared_ptr<Touch>>& changed);

    Stage& stage_;
    std::vector<std::shared_ptr<Touch>> touches_;
};

}  // namespace engine
