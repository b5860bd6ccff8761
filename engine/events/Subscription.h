#pragma once

#include <functional>
#include <utility>

namespace engine {

// Keeps a listener registered for as long as it lives: destroying or reassigning the handle
// unsubscribes. An empty handle (default-constructed or moved from) does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    ~Subscription() { cancel(); }

    Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    bool active() const { return static_cast<bool>(unsubscribe_); }

    void cancel() {
        if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) {
            unsubscribe();
        }
    }

private:
    std::function<void()> unsubscribe_;
};

}  // namespace engine
