#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/animation/DelayedCall.h"
#include "engine/animation/Ease.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenBuilder.h"

namespace engine {

// Drives every tween, delayed call, timeline and self-animating object by frame time. The frame
// loop calls advanceTime once per logic frame; while paused (the application deactivated) the
// frames pass by and everything resumes exactly where it stood.
//
// Anything may add or remove animatables from inside a callback during advanceTime, its own
// included: removed ones are not called again, added ones first move in the next frame.
class Juggler final : public Animatable {
public:
    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    void advanceTime(double seconds) override;

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Keeps the animatable until it completes or is removed.
    void add(std::shared_ptr<Animatable> animatable);
    // Runs the animatable only while someone else holds it: a movie clip released with its parent
    // leaves the juggler by itself.
    void addWeak(std::weak_ptr<Animatable> animatable);
    // Takes it out; a tween, delayed call or timeline also stops for good.
    void remove(const Animatable& animatable);
    bool contains(const Animatable& animatable) const;

    // A tween of `target`, which it holds weakly. Tweens that name no easing use quadOut.
    // A null target makes a tween that does nothing.
    template <class T>
    TweenBuilder<T> tween(const std::shared_ptr<T>& target, double duration, Easing easing = Ease::quadOut) {
        return makeTween(target.get(), target, duration, easing);
    }
    // A tween of an object that does not live in a shared_ptr, alive as long as `lifetime`.
    template <class T>
    TweenBuilder<T> tween(T& object, OwnerToken lifetime, double duration, Easing easing = Ease::quadOut) {
        return makeTween(&object, std::move(lifetime), duration, easing);
    }

    // An empty owner token binds the call to nothing: it runs whatever else dies.
    std::shared_ptr<DelayedCall> delayedCall(OwnerToken owner, double seconds, std::function<void()> action);
    std::shared_ptr<DelayedCall> delayedCall(OwnerToken owner, Frames frames, std::function<void()> action);
    // Runs every interval, `repeatCount` times or (DelayedCall::forever) until cancelled.
    std::shared_ptr<DelayedCall> repeatingCall(OwnerToken owner, double interval,
                                               std::function<void()> action,
                                               int repeatCount = DelayedCall::forever);
    std::shared_ptr<DelayedCall> repeatingCall(OwnerToken owner, Frames interval,
                                               std::function<void()> action,
                                               int repeatCount = DelayedCall::forever);

    std::shared_ptr<Timeline> timeline(OwnerToken owner = {});

    // Stops the tweens whose target is the object.
    void removeTweens(const OwnerToken& target);
    bool hasTweens(const OwnerToken& target) const;
    // Cancels the delayed calls bound to the owner.
    void removeDelayedCalls(const OwnerToken& owner);
    // Everything of the object: tweens of it or calling back into it, its delayed calls, its
    // timelines and whatever else belongs to it.
    void removeAllOf(const OwnerToken& owner);
    // Everything.
    void purge();

    // Animatables still held (completed ones leave at the end of the frame).
    std::size_t size() const;

private:
    enum class Kind { Tween, DelayedCall, Timeline, Other };

    struct Entry {
        std::shared_ptr<Animatable> strong;
        std::weak_ptr<Animatable> weak;
        Animatable* raw;
        Kind kind;
        bool removed = false;
    };

    template <class T>
    TweenBuilder<T> makeTween(T* object, OwnerToken lifetime, double duration, Easing easing) {
        auto made = std::make_shared<Tween>(std::move(lifetime), object, duration, easing);
        add(made);
        return TweenBuilder<T>(std::move(made), object, true);
    }
    static Kind kindOf(const Animatable& animatable);
    // Ends a removed tween, call or timeline for good, so that a handle kept elsewhere cannot
    // bring it back half-way.
    static void halt(Kind kind, Animatable& animatable);
    void insert(Entry entry);
    template <class Match>
    void removeWhere(Match match);
    void compact();

    std::vector<Entry> entries_;
    int depth_ = 0;  // nested advanceTime calls; compaction waits for the outermost
    bool paused_ = false;
};

}  // namespace engine
