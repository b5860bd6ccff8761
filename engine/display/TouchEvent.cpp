/*
 * Filters the touches an event carries by object, phase and id. Both lookups share one test;
 * getTouches collects every match, while getTouch stops at the first in list order.
 */
#include "engine/display/TouchEvent.h"

namespace engine {

namespace {

// A null object matches nothing, and neither does a touch whose target is gone; without a phase,
// touches in any phase pass.
bool matches(const Touch& touch, const DisplayObject* object, std::optional<TouchPhase> phase) {
    return touch.isTouching(object) && (!phase || touch.phase() == *phase);
}

}  // namespace

TouchEvent::Touches TouchEvent::getTouches(const DisplayObject* object,
                                           std::optional<TouchPhase> phase) const {
    Touches found;
    for (const auto& touch : touches_) {
        if (matches(*touch, object, phase)) {
            found.push_back(touch);
        }
    }
    return found;
}

std::shared_ptr<const Touch> TouchEvent::getTouch(const DisplayObject* object,
                                                  std::optional<TouchPhase> phase,
                                                  std::optional<int> id) const {
    for (const auto& touch : touches_) {
        if (matches(*touch, object, phase) && (!id || touch->id() == *id)) {
            return touch;
        }
    }
    return nullptr;
}

}  // namespace engine
