#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Touch.h"
#include "engine/events/Event.h"

namespace engine {

class DisplayObject;

// Sent to a touch's target whenever the touch changes, bubbling up from there. It carries every
// touch currently down, so a two-finger gesture sees both.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";
    using Touches = std::vector<std::shared_ptr<const Touch>>;

    explicit TouchEvent(Touches touches) : Event(TOUCH, true), touches_(std::move(touches)) {}

    const Touches& touches() const { return touches_; }
    // The touches on the object or below it, in the phase if one is given.
    Touches getTouches(const DisplayObject* object, std::optional<TouchPhase> phase = std::nullopt) const;
    // The first such touch (with that id when one is given), or null.
    std::shared_ptr<const Touch> getTouch(const DisplayObject* object,
                                          std::optional<TouchPhase> phase = std::nullopt,
                                          std::optional<int> id = std::nullopt) const;
    bool interactsWith(const DisplayObject* object) const { return getTouch(object) != nullptr; }

private:
    Touches touches_;
};

}  // namespace engine
