/*
 * Records which tween currently writes each property of each object, so that a newer tween takes
 * the property over from an older one. The pointers own nothing: a tween has to release its claims
 * before it dies, or a later claim would call into a dead object.
 */
#include "engine/animation/PropertyClaims.h"

#include <functional>

#include "engine/animation/Tween.h"

namespace engine {

std::shared_ptr<PropertyClaims> PropertyClaims::ofThisThread() {
    thread_local const auto claims = std::make_shared<PropertyClaims>();
    return claims;
}

std::size_t PropertyClaims::SlotHash::operator()(const Slot& slot) const {
    const std::size_t objectHash = std::hash<const void*>{}(slot.object);
    return objectHash ^ (slot.key + 0x9e3779b97f4a7c15ull + (objectHash << 6) + (objectHash >> 2));
}

void PropertyClaims::claim(const void* object, PropertyKey key, Tween& tween) {
    Tween*& writer = writers_[Slot{object, key.id()}];
    Tween* const previous = writer;
    // The new writer is recorded before the old one yields, so a release by the old tween no
    // longer matches and cannot erase the new claim.
    writer = &tween;
    if (previous != nullptr && previous != &tween) {
        previous->yieldProperty(key);
    }
}

void PropertyClaims::release(const void* object, PropertyKey key, const Tween& tween) {
    const auto found = writers_.find(Slot{object, key.id()});
    if (found != writers_.end() && found->second == &tween) {
        writers_.erase(found);
    }
}

}  // namespace engine
