#pragma once

#include <functional>
#include <memory>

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

}  // namespace engine
