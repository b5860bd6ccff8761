#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/animation/Animatable.h"
#include "engine/runtime/Lifetime.h"

namespace engine {

// A callback that runs only while its owner lives. An unbound callback (built without an owner,
// or with an empty token) always runs.
class BoundCallback {
public:
    BoundCallback() = default;
    explicit BoundCallback(std::function<void()> action);
    BoundCallback(OwnerToken owner, std::function<void()> action);

    explicit operator bool() const { return action_ != nullptr; }

    bool isBound() const;
    // A bound callback whose owner has died; it will never run again.
    bool isOrphaned() const;
    bool belongsTo(const OwnerToken& owner) const;

    // Runs the action unless its owner is gone, keeping the owner alive for the call. The action
    // may replace or drop this callback while it runs.
    void operator()() const;

private:
    std::shared_ptr<const std::function<void()>> action_;
    OwnerToken owner_;
};

// The same rule for a callback handed to something that takes no owner (a dialog's completion, a
// loader's progress, a platform answer): the returned callable takes whatever arguments the
// action takes and runs it only while the owner lives, keeping the owner alive for the call, so
// the action may use `this` freely. An empty token binds to nothing and always runs, as above.
//
//     dialog->completionBlock = engine::boundTo(weak_from_this(), [this] { initialLoad(); });
template <class Action>
auto boundTo(OwnerToken owner, Action action) {
    return [owner = std::move(owner), action = std::move(action)](auto&&... arguments) {
        if (isUnbound(owner)) {
            action(std::forward<decltype(arguments)>(arguments)...);
        } else if (const auto alive = owner.lock()) {
            action(std::forward<decltype(arguments)>(arguments)...);
        }
    };
}

}  // namespace engine
