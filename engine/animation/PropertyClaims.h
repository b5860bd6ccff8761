#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/animation/PropertyKey.h"

namespace engine {

class Tween;

// Which tween writes which property of which object, so that a starting tween can take a property
// over from the one writing it. Every tween of the game thread shares one registry, whichever
// juggler or timeline runs it; a tween releases its claims when it ends or is destroyed, so the
// registry never names a dead tween. Each tween holds the registry, which thereby outlives every
// tween, even those of a juggler that lives until the program ends.
class PropertyClaims {
public:
    static std::shared_ptr<PropertyClaims> ofThisThread();

    // Makes `tween` the writer of the property; the previous writer yields it.
    void claim(const void* object, PropertyKey key, Tween& tween);
    void release(const void* object, PropertyKey key, const Tween& tween);

    std::size_t size() const { return writers_.size(); }

private:
    struct Slot {
        const void* object;
        std::uint64_t key;
        bool operator==(const Slot&) const = default;
    };
    struct SlotHash {
        std::size_t operator()(const Slot& slot) const;
    };

    std::unordered_map<Slot, Tween*, SlotHash> writers_;
};

}  // namespace engine
