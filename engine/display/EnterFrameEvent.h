#pragma once

#include "engine/events/Event.h"

namespace engine {

// Sent once per frame to every object on the stage that listens for Event::ENTER_FRAME.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), passedTime_(passedTime) {}

    // Seconds since the previous frame.
    double passedTime() const { return passedTime_; }

private:
    double passedTime_;
};

}  // namespace engine
