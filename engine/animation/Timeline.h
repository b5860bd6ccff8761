#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Ease.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenBuilder.h"

namespace engine {

// Actions and tweens placed at absolute times (seconds from the timeline's start) that play
// in time order, once, a number of times or forever. Entries of the same time run in the order
// they were added. Each pass ends every tween still running on its end values before the next
// pass starts them again from the values they then find. The time scale speeds up or slows down
// the whole timeline, tweens included, from the next advanceTime on.
//
// Bound to an owner, the timeline stops for good once the owner is gone.
class Timeline final : public Animatable {
public:
    static constexpr int forever = 0;

    explicit Timeline(OwnerToken owner = {});

    Timeline& call(double at, std::function<void()> action);
    // A tween that starts at `at`; its builder fills it like the juggler's.
    template <class T>
    TweenBuilder<T> tween(double at, const std::shared_ptr<T>& target, double duration,
                          Easing easing = Ease::quadOut) {
        auto tween = std::make_shared<Tween>(target, target.get(), duration, easing);
        tween->pause();  // launched by the timeline when its time comes
        addTween(at, tween);
        return TweenBuilder<T>(std::move(tween), target.get(), false);
    }

    // Passes to play; `forever` (0) never ends.
    Timeline& setRepeatCount(int count);
    Timeline& repeatForever() { return setRepeatCount(forever); }
    Timeline& setTimeScale(double scale);
    // A pass lasts until its last entry ends, or longer when set here.
    Timeline& setLength(double seconds);

    double timeScale() const { return timeScale_; }
    double length() const;
    // Seconds into the current pass.
    double position() const { return position_; }

    // Stops for good; tweens it started stay where they are.
    void stop();

    void advanceTime(double seconds) override;
    bool isComplete() const override;
    bool belongsTo(const OwnerToken& owner) const override;

private:
    struct Entry {
        double at;
        BoundCallback action;
        std::shared_ptr<Tween> tween;
        bool launched = false;
    };

    void addTween(double at, std::shared_ptr<Tween> tween);
    void insert(Entry entry);
    // Plays the current pass up to the time; tells whether the timeline still plays.
    bool playTo(double time);
    bool runTweens(double seconds);
    void endPass();
    bool ownerGone() const;

    OwnerToken owner_;
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // entries added while the timeline runs, merged after the step
    std::size_t next_ = 0;
    double position_ = 0.0;
    double timeScale_ = 1.0;
    double length_ = 0.0;
    int repeatCount_ = 1;
    int passesLeft_ = 1;
    bool advancing_ = false;
    bool stopped_ = false;
    bool finished_ = false;
};

}  // namespace engine
