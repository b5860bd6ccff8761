#pragma once

#include "engine/runtime/Lifetime.h"

namespace engine {

// Anything the juggler drives by frame time: tweens, delayed calls, timelines, and the display
// objects that animate themselves (movie clips, particle emitters).
class Animatable {
public:
    virtual ~Animatable() = default;

    // Moves the animation on by the seconds of one frame.
    virtual void advanceTime(double seconds) = 0;

    // True once it has nothing left to do; the juggler then lets go of it.
    virtual bool isComplete() const { return false; }

    // True when it acts on or calls back into the object behind the token, so that a kill call for
    // that object takes it along.
    virtual bool belongsTo(const OwnerToken& /*owner*/) const { return false; }
};

// True when both tokens stand for the same object, whether or not it is still alive.
inline bool sameOwner(const OwnerToken& a, const OwnerToken& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// A default-constructed token binds to nothing: what carries it runs unconditionally.
inline bool isUnbound(const OwnerToken& token) {
    return sameOwner(token, OwnerToken{});
}

}  // namespace engine
