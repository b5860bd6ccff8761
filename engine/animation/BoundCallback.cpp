/*
 * Runs a shared action only while its owner token can be locked, or unconditionally when the token
 * is empty.
 */
#include "engine/animation/BoundCallback.h"

#include <utility>

#include "engine/animation/Animatable.h"

namespace engine {

BoundCallback::BoundCallback(std::function<void()> action) : BoundCallback(OwnerToken{}, std::move(action)) {}

BoundCallback::BoundCallback(OwnerToken owner, std::function<void()> action) : owner_(std::move(owner)) {
    if (action) {
        action_ = std::make_shared<const std::function<void()>>(std::move(action));
    }
}

bool BoundCallback::isBound() const {
    return !isUnbound(owner_);
}

// An empty token also reports expired, so isBound has to rule it out first.
bool BoundCallback::isOrphaned() const {
    return isBound() && owner_.expired();
}

bool BoundCallback::belongsTo(const OwnerToken& owner) const {
    return isBound() && sameOwner(owner_, owner);
}

void BoundCallback::operator()() const {
    if (!action_) {
        return;
    }
    // This copy keeps the function alive if the action replaces this callback.
    const auto action = action_;
    if (!isBound()) {
        (*action)();
        return;
    }
    if (const auto alive = owner_.lock()) {
        (*action)();
    }
}

}  // namespace engine
