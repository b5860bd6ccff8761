#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/CurvePath.h"
#include "engine/animation/Ease.h"
#include "engine/animation/PropertyKey.h"

namespace engine {

class PropertyClaims;

// Moves float properties of one object from their values at its start to end values over a
// duration. The target is held weakly: once it is gone the tween drops itself without calling
// anything. Starting a tween takes each of its properties over from any older tween still writing
// it; the older one keeps its timing and callbacks but leaves that property alone.
//
// Most code builds tweens through Juggler::tween, whose builder also fills the properties.
class Tween final : public Animatable {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;

    static constexpr int forever = 0;

    // `object` identifies the animated object for takeover; `lifetime` tells whether it is alive.
    // The getters and setters are only called while the lifetime token can be locked.
    Tween(OwnerToken lifetime, const void* object, double duration, Easing easing = Ease::quadOut);
    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Tweens `key` to `end`, or by `end` from wherever it is at the start when `relative`.
    void animate(PropertyKey key, Getter get, Setter set, float end, bool relative = false);
    // Moves a pair of coordinates along a smooth curve from their values at the start through the
    // points, at constant speed when the easing is linear.
    void animateAlong(PropertyKey xKey, Getter getX, Setter setX, PropertyKey yKey, Getter getY, Setter setY,
                      std::vector<CurvePoint> points);

    void setDelay(double seconds) {
        delay_ = seconds;
        delayLeft_ = seconds;
    }
    // Passes to play: 1 plays once, `forever` never ends. A tween of no duration plays once.
    void setRepeatCount(int count) {
        repeatCount_ = count;
        repeatsLeft_ = count;
    }
    // Every second pass runs backwards (a yoyo).
    void setReverse(bool reverse) { reverse_ = reverse; }
    void setOnStart(BoundCallback callback) { onStart_ = std::move(callback); }
    void setOnUpdate(BoundCallback callback) { onUpdate_ = std::move(callback); }
    void setOnComplete(BoundCallback callback) { onComplete_ = std::move(callback); }

    double duration() const { return duration_; }
    double delay() const { return delay_; }
    int repeatCount() const { return repeatCount_; }
    bool isPaused() const { return state_ == State::Paused; }
    // True while the tween writes the property (it has it and no newer tween took it over).
    bool animates(PropertyKey key) const;
    bool targets(const OwnerToken& object) const { return sameOwner(lifetime_, object); }

    // Holds the tween where it is; `start` carries on from there. A tween created paused waits for
    // `start` before its delay begins.
    void pause();
    void start();
    // Stops for good, without completing.
    void stop();
    // Plays again from the beginning of its delay, reading new start values when it starts.
    void restart();
    // Jumps to the end of its last pass: end values, onUpdate, onComplete.
    void skipToEnd();

    // A tween of no duration and no delay writes its end values at once; its callbacks follow in
    // the next advanceTime, so none of them runs inside the call that made it.
    void settleIfInstant();

    void advanceTime(double seconds) override;
    bool isComplete() const override;
    bool belongsTo(const OwnerToken& owner) const override;

    // Called when a newer tween takes the property over.
    void yieldProperty(PropertyKey key);

private:
    enum class State { Running, Paused, Finished };

    struct Channel {
        PropertyKey key;
        Getter get;
        Setter set;
        float start = 0.0f;
        float value = 0.0f;  // the end value, or the distance to go when relative
        float end = 0.0f;
        bool relative = false;
        bool onPath = false;
        bool isX = false;  // which coordinate of the path
        bool active = true;
    };

    void begin();
    void apply(float progress);
    void finish();
    void claimChannels();
    void releaseChannels();
    // Runs a callback and tells whether the tween is still playing after it.
    bool notify(const BoundCallback& callback);

    OwnerToken lifetime_;
    const void* object_;
    double duration_;
    Easing easing_;
    std::vector<Channel> channels_;
    std::vector<CurvePoint> pathPoints_;
    std::optional<CurvePath> path_;
    std::shared_ptr<PropertyClaims> claims_;

    double delay_ = 0.0;
    double delayLeft_ = 0.0;
    double passTime_ = 0.0;
    int repeatCount_ = 1;
    int repeatsLeft_ = 1;
    bool reverse_ = false;
    bool backwards_ = false;
    bool started_ = false;
    bool settled_ = false;
    bool claimed_ = false;
    State state_ = State::Running;

    BoundCallback onStart_;
    BoundCallback onUpdate_;
    BoundCallback onComplete_;
};

}  // namespace engine
