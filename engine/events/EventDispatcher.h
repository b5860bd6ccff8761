#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/events/Event.h"
#include "engine/events/Subscription.h"

namespace engine {

// Holds listeners by event type and calls them, in the order they subscribed, when an event of
// that type is dispatched. Listeners may subscribe, unsubscribe (themselves or others) and even
// destroy the dispatcher while a dispatch runs: a listener removed during a dispatch is not
// called afterwards, one added during it is heard from the next dispatch on.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener stays registered while the returned handle lives.
    Subscription addEventListener(std::string type, Listener listener);

    // For events of a derived class: `addEventListener<TouchEvent>("touch", [](TouchEvent& e) {...})`.
    // Events of the type that are not an E are not passed on.
    template <class E, class F>
    requires(std::is_base_of_v<Event, E> && !std::is_same_v<E, Event>) Subscription
        addEventListener(std::string type, F&& listener) {
        return addEventListener(std::move(type), Listener([fn = std::forward<F>(listener)](Event& event) {
                                    if (auto* typed = dynamic_cast<E*>(&event)) {
                                        fn(*typed);
                                    }
                                }));
    }

    void removeEventListeners(const std::string& type);
    void removeEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Sends the event to this dispatcher's listeners. Display objects also bubble it.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(std::string type, bool bubbles = false, std::any data = {});

protected:
    static void setTarget(Event& event, EventDispatcher* target) { event.target_ = target; }
    // Runs this dispatcher's listeners for the event, as its current target.
    void invokeListeners(Event& event);

private:
    struct Entry;
    struct Table;

    std::shared_ptr<Table> table_;
};

}  // namespace engine
