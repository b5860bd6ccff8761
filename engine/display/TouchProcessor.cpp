#include "engine/display/TouchProcessor.h"

#include <algorithm>

#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

namespace engine {

void TouchProcessor::inject(int id, TouchPhase phase, Point globalLocation) {
    auto touch = find(id);
    if (phase == TouchPhase::Began) {
        if (touch) {
            inject(id, TouchPhase::Ended, touch->globalLocation());
        }
        touch = std::make_shared<Touch>(id, globalLocation, stage_.hitTest(globalLocation));
        touches_.push_back(touch);
    } else if (!touch) {
        return;
    } else {
        touch->moveTo(phase, globalLocation);
    }
    markOthersStationary(*touch);
    dispatch(touch);
    if (phase == TouchPhase::Ended) {
        std::erase(touches_, touch);
    }
}

std::shared_ptr<Touch> TouchProcessor::find(int id) const {
    const auto found =
        std::find_if(touches_.begin(), touches_.end(), [id](const auto& touch) { return touch->id() == id; });
    return found == touches_.end() ? nullptr : *found;
}

void TouchProcessor::markOthersStationary(const Touch& changed) {
    for (const auto& touch : touches_) {
        if (touch.get() != &changed) {
            touch->setPhase(TouchPhase::Stationary);
        }
    }
}

void TouchProcessor::dispatch(const std::shared_ptr<Touch>& changed) {
    changed->retarget(&stage_);
    const auto target = changed->target();
    if (!target) {
        return;
    }
    TouchEvent event(TouchEvent::Touches(touches_.begin(), touches_.end()));
    target->dispatchEvent(event);
}

}  // namespace engine
