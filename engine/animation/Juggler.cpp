/*
 * Steps a list of animatables once per frame and lets callbacks change that list during the step.
 * An entry holds its animatable either strongly or weakly, along with a kind worked out once on
 * insertion. Removal marks the entry and stops the animatable; compact erases marked entries once
 * no advanceTime is running. The delayed call, repeating call and timeline helpers build an
 * object, add it and return a shared handle to it.
 */
#include "engine/animation/Juggler.h"

#include <algorithm>
#include <utility>

namespace engine {

void Juggler::advanceTime(double seconds) {
    // Time that passes while paused is dropped, not saved up. The flag is read only here, so a
    // callback that pauses the juggler does not cut the current frame short.
    if (paused_) {
        return;
    }
    // Time never runs backwards here, whatever a frame measured.
    if (!(seconds > 0.0)) {
        // The negated test also catches NaN, which would otherwise spread into the elapsed time of
        // delayed calls.
        seconds = 0.0;
    }
    ++depth_;
    // Animatables added by the callbacks of this frame first move in the next one.
    const std::size_t count = entries_.size();
    // The loop uses indexes because a callback may add entries and reallocate the vector, which
    // would invalidate iterators and references.
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) {
            continue;
        }
        // A held entry stays alive through its own step, since removal only marks it; a weak one
        // is locked for the step.
        Animatable* current = entries_[i].strong.get();
        // Declared outside the branch so that a weakly held animatable survives until after
        // isComplete, even if its own step drops the last outside reference.
        std::shared_ptr<Animatable> locked;
        if (current == nullptr) {
            locked = entries_[i].weak.lock();
            current = locked.get();
        }
        if (current == nullptr) {
            entries_[i].removed = true;
            continue;
        }
        current->advanceTime(seconds);
        // Indexing again: the callbacks may have grown the vector.
        if (current->isComplete()) {
            entries_[i].removed = true;
        }
    }
    --depth_;
    compact();
}

void Juggler::add(std::shared_ptr<Animatable> animatable) {
    if (!animatable) {
        return;
    }
    // The entry's first member takes over the pointer before the later ones are initialised, so
    // the address is saved first. Adding the same object twice makes two entries, and both are
    // stepped every frame.
    Animatable* const raw = animatable.get();
    insert(Entry{std::move(animatable), {}, raw, kindOf(*raw)});
}

void Juggler::addWeak(std::weak_ptr<Animatable> animatable) {
    const auto alive = animatable.lock();
    if (!alive) {
        return;
    }
    insert(Entry{nullptr, std::move(animatable), alive.get(), kindOf(*alive)});
}

void Juggler::remove(const Animatable& animatable) {
    // Compares addresses of live objects only, because removeWhere skips weak entries that have
    // expired.
    removeWhere([&animatable](Kind, const Animatable& candidate) { return &candidate == &animatable; });
}

// A weak entry keeps its raw address after the object dies, and a new object may reuse that
// address, so the address counts only while the entry's object is alive. The raw pointer is
// compared here, never dereferenced.
bool Juggler::contains(const Animatable& animatable) const {
    return std::any_of(entries_.begin(), entries_.end(), [&animatable](const Entry& entry) {
        return !entry.removed && entry.raw == &animatable && (entry.strong || !entry.weak.expired());
    });
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(OwnerToken owner, double seconds,
                                                  std::function<void()> action) {
    return repeatingCall(std::move(owner), seconds, std::move(action), 1);
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(OwnerToken owner, Frames frames,
                                                  std::function<void()> action) {
    return repeatingCall(std::move(owner), frames, std::move(action), 1);
}

std::shared_ptr<DelayedCall> Juggler::repeatingCall(OwnerToken owner, double interval,
                                                    std::function<void()> action, int repeatCount) {
    auto call = std::make_shared<DelayedCall>(interval, BoundCallback(std::move(owner), std::move(action)),
                                              repeatCount);
    // The juggler keeps its own reference, so the caller may drop the returned handle and the call
    // still runs.
    add(call);
    return call;
}

std::shared_ptr<DelayedCall> Juggler::repeatingCall(OwnerToken owner, Frames interval,
                                                    std::function<void()> action, int repeatCount) {
    auto call = std::make_shared<DelayedCall>(interval, BoundCallback(std::move(owner), std::move(action)),
                                              repeatCount);
    add(call);
    return call;
}

std::shared_ptr<Timeline> Juggler::timeline(OwnerToken owner) {
    auto made = std::make_shared<Timeline>(std::move(owner));
    add(made);
    return made;
}

void Juggler::removeTweens(const OwnerToken& target) {
    removeWhere([&target](Kind kind, const Animatable& candidate) {
        // The kind test must come first, since it is what makes the static_cast valid.
        return kind == Kind::Tween && static_cast<const Tween&>(candidate).targets(target);
    });
}

// Marked entries and finished tweens do not count, even while they wait to be erased.
bool Juggler::hasTweens(const OwnerToken& target) const {
    return std::any_of(entries_.begin(), entries_.end(), [&target](const Entry& entry) {
        if (entry.removed || entry.kind != Kind::Tween || !entry.strong) {
            return false;
        }
        const auto& tween = static_cast<const Tween&>(*entry.strong);
        return tween.targets(target) && !tween.isComplete();
    });
}

// A call bound to nothing belongs to no owner, so an empty token cancels none of them; remove or
// purge still can.
void Juggler::removeDelayedCalls(const OwnerToken& owner) {
    removeWhere([&owner](Kind kind, const Animatable& candidate) {
        return kind == Kind::DelayedCall && candidate.belongsTo(owner);
    });
}

void Juggler::removeAllOf(const OwnerToken& owner) {
    removeWhere([&owner](Kind, const Animatable& candidate) { return candidate.belongsTo(owner); });
}

void Juggler::purge() {
    removeWhere([](Kind, const Animatable&) { return true; });
}

// Counts work still to do rather than entries: a call cancelled through its handle drops out at
// once, before the next frame erases it.
std::size_t Juggler::size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        if (entry.removed) {
            return false;
        }
        const auto held = entry.strong ? entry.strong : entry.weak.lock();
        return held && !held->isComplete();
    }));
}

// Runs once per insertion, so that later code can switch on the stored kind and use static_cast.
Juggler::Kind Juggler::kindOf(const Animatable& animatable) {
    if (dynamic_cast<const Tween*>(&animatable) != nullptr) {
        return Kind::Tween;
    }
    if (dynamic_cast<const DelayedCall*>(&animatable) != nullptr) {
        return Kind::DelayedCall;
    }
    if (dynamic_cast<const Timeline*>(&animatable) != nullptr) {
        return Kind::Timeline;
    }
    return Kind::Other;
}

void Juggler::halt(Kind kind, Animatable& animatable) {
    switch (kind) {
        case Kind::Tween:
            static_cast<Tween&>(animatable).stop();
            break;
        case Kind::DelayedCall:
            static_cast<DelayedCall&>(animatable).cancel();
            break;
        case Kind::Timeline:
            static_cast<Timeline&>(animatable).stop();
            break;
        case Kind::Other:
            break;
    }
}

void Juggler::insert(Entry entry) {
    entries_.push_back(std::move(entry));
}

// Holding a reference keeps a weakly held animatable alive through both match and halt. Neither
// may add entries, because that could invalidate the range loop. Inside a callback the entries are
// only marked, and the running advanceTime skips them.
template <class Match>
void Juggler::removeWhere(Match match) {
    for (Entry& entry : entries_) {
        if (entry.removed) {
            continue;
        }
        const auto held = entry.strong ? entry.strong : entry.weak.lock();
        if (held && match(entry.kind, *held)) {
            entry.removed = true;
            halt(entry.kind, *held);
        }
    }
    compact();
}

void Juggler::compact() {
    // While an advanceTime runs, removed entries stay in place: the loop indexes them and the
    // animatable being advanced must stay alive until it returns.
    if (depth_ > 0) {
        return;
    }
    // The remaining entries keep their order, so animatables are stepped in the order they were
    // added.
    std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
}

}  // namespace engine
