#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/Tween.h"

namespace engine {

// Fills a tween of an object of type T in one readable chain:
//
//   juggler.tween(coin, 0.3, Ease::backOut).moveTo(x, y).fadeTo(1).onComplete(owner, [bar] { ... });
//
// The typed steps (moveTo, fadeTo, scaleTo, rotateTo, pivotTo, volumeTo) need only the matching
// float getter and setter on T (x()/setX(float), alpha()/setAlpha(float), ...); any other float
// property goes through `animate`. When the chain ends, a tween of no duration and no delay writes
// its end values at once.
template <class T>
class TweenBuilder {
public:
    // `object` may be null when the tween's lifetime is empty: nothing is then ever called.
    TweenBuilder(std::shared_ptr<Tween> tween, T* object, bool settleWhenBuilt)
        : tween_(std::move(tween)), object_(object), settleWhenBuilt_(settleWhenBuilt) {}
    ~TweenBuilder() {
        if (tween_ && settleWhenBuilt_) {
            tween_->settleIfInstant();
        }
    }
    TweenBuilder(TweenBuilder&& other) noexcept
        : tween_(std::move(other.tween_)), object_(other.object_), settleWhenBuilt_(other.settleWhenBuilt_) {}
    TweenBuilder(const TweenBuilder&) = delete;
    TweenBuilder& operator=(const TweenBuilder&) = delete;
    TweenBuilder& operator=(TweenBuilder&&) = delete;

    const std::shared_ptr<Tween>& tween() const { return tween_; }
    operator std::shared_ptr<Tween>() const { return tween_; }  // NOLINT: keeping a handle reads naturally

    // Any float property: `get(T&)` reads it, `set(T&, float)` writes it. Member function pointers
    // work too.
    template <class Get, class Set>
    TweenBuilder& animate(PropertyKey key, Get get, Set set, float end) {
        tween_->animate(key, getter(std::move(get)), setter(std::move(set)), end);
        return *this;
    }
    template <class Get, class Set>
    TweenBuilder& animateBy(PropertyKey key, Get get, Set set, float distance) {
        tween_->animate(key, getter(std::move(get)), setter(std::move(set)), distance, true);
        return *this;
    }

    TweenBuilder& moveTo(float x, float y) { return xTo(x).yTo(y); }
    TweenBuilder& moveBy(float dx, float dy) { return xBy(dx).yBy(dy); }
    TweenBuilder& xTo(float x) { return animate(Property::x, getX(), setX(), x); }
    TweenBuilder& yTo(float y) { return animate(Property::y, getY(), setY(), y); }
    TweenBuilder& xBy(float dx) { return animateBy(Property::x, getX(), setX(), dx); }
    TweenBuilder& yBy(float dy) { return animateBy(Property::y, getY(), setY(), dy); }
    // From the object's position at the start through the points, at constant speed.
    TweenBuilder& moveAlong(std::vector<CurvePoint> points) {
        tween_->animateAlong(Property::x, getter(getX()), setter(setX()), Property::y, getter(getY()),
                             setter(setY()), std::move(points));
        return *this;
    }

    TweenBuilder& scaleTo(float scale) { return scaleTo(scale, scale); }
    TweenBuilder& scaleTo(float scaleX, float scaleY) { return scaleXTo(scaleX).scaleYTo(scaleY); }
    TweenBuilder& scaleXTo(float scaleX) {
        return animate(
            Property::scaleX, [](T& o) { return o.scaleX(); }, [](T& o, float v) { o.setScaleX(v); }, scaleX);
    }
    TweenBuilder& scaleYTo(float scaleY) {
        return animate(
            Property::scaleY, [](T& o) { return o.scaleY(); }, [](T& o, float v) { o.setScaleY(v); }, scaleY);
    }

    // Degrees, positive clockwise; no wrapping, so 720 turns twice.
    TweenBuilder& rotateTo(float degrees) {
        return animate(Property::rotation, getRotation(), setRotation(), degrees);
    }
    TweenBuilder& rotateBy(float degrees) {
        return animateBy(Property::rotation, getRotation(), setRotation(), degrees);
    }

    TweenBuilder& fadeTo(float alpha) {
        return animate(
            Property::alpha, [](T& o) { return o.alpha(); }, [](T& o, float v) { o.setAlpha(v); }, alpha);
    }

    TweenBuilder& pivotTo(float pivotX, float pivotY) {
        animate(
            Property::pivotX, [](T& o) { return o.pivotX(); }, [](T& o, float v) { o.setPivotX(v); }, pivotX);
        return animate(
            Property::pivotY, [](T& o) { return o.pivotY(); }, [](T& o, float v) { o.setPivotY(v); }, pivotY);
    }

    TweenBuilder& volumeTo(float volume) {
        return animate(
            Property::volume, [](T& o) { return o.volume(); }, [](T& o, float v) { o.setVolume(v); }, volume);
    }

    TweenBuilder& delay(double seconds) {
        tween_->setDelay(seconds);
        return *this;
    }
    // Passes to play; Tween::forever (0) never ends.
    TweenBuilder& repeat(int count) {
        tween_->setRepeatCount(count);
        return *this;
    }
    TweenBuilder& reverse(bool reverse = true) {
        tween_->setReverse(reverse);
        return *this;
    }
    // Created paused, the tween waits for Tween::start.
    TweenBuilder& paused() {
        tween_->pause();
        return *this;
    }

    TweenBuilder& onStart(std::function<void()> action) { return onStart({}, std::move(action)); }
    TweenBuilder& onStart(OwnerToken owner, std::function<void()> action) {
        tween_->setOnStart(BoundCallback(std::move(owner), std::move(action)));
        return *this;
    }
    // Runs after every step that wrote new values.
    TweenBuilder& onUpdate(std::function<void()> action) { return onUpdate({}, std::move(action)); }
    TweenBuilder& onUpdate(OwnerToken owner, std::function<void()> action) {
        tween_->setOnUpdate(BoundCallback(std::move(owner), std::move(action)));
        return *this;
    }
    TweenBuilder& onComplete(std::function<void()> action) { return onComplete({}, std::move(action)); }
    TweenBuilder& onComplete(OwnerToken owner, std::function<void()> action) {
        tween_->setOnComplete(BoundCallback(std::move(owner), std::move(action)));
        return *this;
    }

private:
    // The tween calls these only while it holds the object's lifetime, so the plain pointer is
    // never followed after the object is gone.
    template <class Get>
    Tween::Getter getter(Get get) const {
        return [object = object_, get = std::move(get)] {
            return static_cast<float>(std::invoke(get, *object));
        };
    }
    template <class Set>
    Tween::Setter setter(Set set) const {
        return [object = object_, set = std::move(set)](float value) { std::invoke(set, *object, value); };
    }

    static auto getX() {
        return [](T& o) { return o.x(); };
    }
    static auto setX() {
        return [](T& o, float v) { o.setX(v); };
    }
    static auto getY() {
        return [](T& o) { return o.y(); };
    }
    static auto setY() {
        return [](T& o, float v) { o.setY(v); };
    }
    static auto getRotation() {
        return [](T& o) { return o.rotation(); };
    }
    static auto setRotation() {
        return [](T& o, float v) { o.setRotation(v); };
    }

    std::shared_ptr<Tween> tween_;
    T* object_;
    bool settleWhenBuilt_;
};

}  // namespace engine
