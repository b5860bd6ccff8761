#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/events/Subscription.h"

namespace engine {

// The one listener of a store service: set by `listen`, gone when its handle goes (the handle
// may outlive the service). Answers go to whoever listens when they arrive.
template <class Listener>
class ListenerSlot {
public:
    Subscription listen(Listener listener) {
        auto held = std::make_shared<Listener>(std::move(listener));
        *slot_ = held;
        return Subscription([slot = std::weak_ptr(slot_), weak = std::weak_ptr<Listener>(held)] {
            if (const auto live = slot.lock(); live && *live == weak.lock()) {
                live->reset();
            }
        });
    }

    // The listener now, or null; the caller keeps it alive for the call.
    std::shared_ptr<Listener> current() const { return *slot_; }

private:
    std::shared_ptr<std::shared_ptr<Listener>> slot_ = std::make_shared<std::shared_ptr<Listener>>();
};

// Runs a listener member that may be empty.
template <class... Args>
void callIfSet(const std::function<void(Args...)>& member, const std::remove_cvref_t<Args>&... values) {
    if (member) {
        member(values...);
    }
}

}  // namespace engine
