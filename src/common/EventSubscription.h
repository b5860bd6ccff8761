#pragma once

#include <functional>
#include <utility>

// A listener's registration on the event bus. It unsubscribes when it goes, so an owner that
// forgets to unsubscribe in its destroy can never be called after it died.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    EventSubscription(EventSubscription&& other) noexcept
        : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            cancel();
            unsubscribe_ = std::exchange(other.unsubscribe_, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { cancel(); }

    // Removes the listener now; from this moment it is not called again, not even by a dispatch
    // that is already running. Cancelling twice does nothing.
    void cancel() {
        if (auto unsubscribe = std::exchange(unsubscribe_, {})) {
            unsubscribe();
        }
    }
    bool active() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};
