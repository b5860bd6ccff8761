/*
 * Drives a set of float channels through delay, passes and completion, one advanceTime call at a
 * time. Once the delay is used up, begin reads the start values and claims the properties; each
 * step then turns elapsed time into a progress that apply eases and writes. A channel whose
 * property another tween has claimed goes inactive and is skipped, while the timing runs on.
 * Callbacks may pause, stop or restart the tween, so the state is checked after onStart and
 * onUpdate, and finish comes before onComplete.
 */
#include "engine/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/PropertyClaims.h"

namespace engine {

Tween::Tween(OwnerToken lifetime, const void* object, double duration, Easing easing)
    : lifetime_(std::move(lifetime)),
      object_(object),
      duration_(duration > 0.0 ? duration : 0.0),
      easing_(easing != nullptr ? easing : Ease::quadOut),
      claims_(PropertyClaims::ofThisThread()) {}

Tween::~Tween() {
    releaseChannels();
}

void Tween::animate(PropertyKey key, Getter get, Setter set, float end, bool relative) {
    // The `end` argument is kept as the channel's value; its start and end stay 0 until begin
    // works them out from the object.
    channels_.push_back(
        Channel{key, std::move(get), std::move(set), 0.0f, end, 0.0f, relative, false, false, true});
}

void Tween::animateAlong(PropertyKey xKey, Getter getX, Setter setX, PropertyKey yKey, Getter getY,
                         Setter setY, std::vector<CurvePoint> points) {
    pathPoints_ = std::move(points);
    channels_.push_back(
        Channel{xKey, std::move(getX), std::move(setX), 0.0f, 0.0f, 0.0f, false, true, true, true});
    channels_.push_back(
        Channel{yKey, std::move(getY), std::move(setY), 0.0f, 0.0f, 0.0f, false, true, false, true});
}

bool Tween::animates(PropertyKey key) const {
    if (state_ == State::Finished) {
        return false;
    }
    return std::any_of(channels_.begin(), channels_.end(),
                       [key](const Channel& channel) { return channel.key == key && channel.active; });
}

void Tween::pause() {
    if (state_ == State::Running) {
        state_ = State::Paused;
    }
}

void Tween::start() {
    if (state_ == State::Paused) {
        state_ = State::Running;
        // settleIfInstant does nothing while the tween is paused, so an instant tween writes its
        // end values here instead.
        settleIfInstant();
    }
}

void Tween::stop() {
    finish();
}

void Tween::restart() {
    // Claims go first, then every channel turns active again, so the next begin also takes back
    // properties lost to other tweens. This works from any state, Finished included.
    releaseChannels();
    for (Channel& channel : channels_) {
        channel.active = true;
    }
    path_.reset();
    delayLeft_ = delay_;
    passTime_ = 0.0;
    repeatsLeft_ = repeatCount_;
    backwards_ = false;
    started_ = false;
    settled_ = false;
    state_ = State::Running;
}

void Tween::skipToEnd() {
    if (state_ == State::Finished) {
        return;
    }
    if (repeatCount_ == forever) {
        stop();
        return;
    }
    // These values lead advanceTime(0.0) straight to its finishing branch, even for a paused or
    // delayed tween. If it had not started yet, begin and onStart still run first.
    state_ = State::Running;
    delayLeft_ = 0.0;
    repeatsLeft_ = 1;
    passTime_ = duration_;
    // Odd passes run backwards, so an even number of passes ends on the start values.
    backwards_ = reverse_ && repeatCount_ % 2 == 0;
    advanceTime(0.0);
}

void Tween::settleIfInstant() {
    if (state_ != State::Running || started_ || duration_ > 0.0 || delay_ > 0.0) {
        return;
    }
    const auto alive = lifetime_.lock();
    if (!alive) {
        return;
    }
    begin();
    apply(1.0f);
    // The values are written, so the claims are given up now rather than held until the callbacks
    // run.
    releaseChannels();
    settled_ = true;
}

void Tween::advanceTime(double seconds) {
    if (state_ != State::Running) {
        return;
    }
    // Holding the target keeps it alive through the setters and callbacks of this step.
    const auto alive = lifetime_.lock();
    if (!alive) {
        finish();
        return;
    }
    if (settled_) {
        if (notify(onStart_) && notify(onUpdate_)) {
            // Finishing first lets onComplete restart the tween without the restart being undone.
            finish();
            onComplete_();
        }
        return;
    }
    if (delayLeft_ > 0.0) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 0.0) {
            return;
        }
        // Time beyond the delay counts towards the first pass: with 0.5 s left and a step of 0.75
        // s, 0.25 s carries over.
        seconds = -delayLeft_;
        delayLeft_ = 0.0;
    }
    if (!started_) {
        begin();
        if (!notify(onStart_)) {
            return;
        }
    }

    passTime_ += seconds;
    // Stays true for a tween of no duration, which therefore ends in its first step after the
    // delay, whatever its repeat count.
    bool finished = true;
    if (duration_ > 0.0) {
        // With duration 1, three passes left and 2.5 s on the clock, two rounds leave 0.5 s and
        // one pass. The last pass is never subtracted, so reaching its end means finished.
        while (passTime_ >= duration_ && repeatsLeft_ != 1) {
            if (repeatsLeft_ == forever) {
                // A long frame may span many passes of an endless tween; skip them in one step.
                const double passes = std::floor(passTime_ / duration_);
                passTime_ = std::max(passTime_ - passes * duration_, 0.0);
                if (reverse_ && std::fmod(passes, 2.0) != 0.0) {
                    backwards_ = !backwards_;
                }
                break;
            }
            passTime_ -= duration_;
            --repeatsLeft_;
            if (reverse_) {
                backwards_ = !backwards_;
            }
        }
        finished = passTime_ >= duration_;
    }
    const float progress = finished ? 1.0f : static_cast<float>(passTime_ / duration_);
    apply(backwards_ ? 1.0f - progress : progress);
    if (!notify(onUpdate_)) {
        return;
    }
    if (finished) {
        finish();
        onComplete_();
    }
}

bool Tween::isComplete() const {
    // An expired target counts as complete at once, without waiting for another advanceTime.
    return state_ == State::Finished || lifetime_.expired();
}

bool Tween::belongsTo(const OwnerToken& owner) const {
    return targets(owner) || onStart_.belongsTo(owner) || onUpdate_.belongsTo(owner) ||
           onComplete_.belongsTo(owner);
}

void Tween::yieldProperty(PropertyKey key) {
    for (Channel& channel : channels_) {
        if (channel.key == key) {
            channel.active = false;
        }
    }
}

void Tween::begin() {
    started_ = true;
    CurvePoint from;
    // All start values are read before claiming and before any setter runs. A relative channel at
    // 10 with value 5 gets the end 15.
    for (Channel& channel : channels_) {
        channel.start = channel.get();
        channel.end = channel.relative ? channel.start + channel.value : channel.value;
        if (channel.onPath) {
            (channel.isX ? from.x : from.y) = channel.start;
        }
    }
    if (!pathPoints_.empty()) {
        std::vector<CurvePoint> points;
        points.reserve(pathPoints_.size() + 1);
        // The curve begins at the object's current position, so a restart from elsewhere needs a
        // new path.
        points.push_back(from);
        points.insert(points.end(), pathPoints_.begin(), pathPoints_.end());
        path_.emplace(std::move(points));
    }
    claimChannels();
}

void Tween::apply(float progress) {
    const float eased = easing_(progress);
    CurvePoint onPath;
    if (path_) {
        onPath = path_->pointAtFraction(eased);
    }
    for (const Channel& channel : channels_) {
        if (!channel.active) {
            continue;
        }
        float value = 0.0f;
        if (channel.onPath) {
            value = channel.isX ? onPath.x : onPath.y;
        } else if (eased == 1.0f) {
            value = channel.end;  // exactly, not start plus a rounded difference
        } else {
            // Progress is not clamped: from 10 to 20, an eased value of 1.1 writes 21, which lets
            // an easing overshoot.
            value = channel.start + (channel.end - channel.start) * eased;
        }
        channel.set(value);
    }
}

void Tween::finish() {
    state_ = State::Finished;
    releaseChannels();
}

void Tween::claimChannels() {
    for (const Channel& channel : channels_) {
        if (channel.active) {
            claims_->claim(object_, channel.key, *this);
        }
    }
    claimed_ = true;
}

void Tween::releaseChannels() {
    // finish, restart and the destructor all come here; the flag makes repeated calls harmless and
    // skips tweens that never claimed.
    if (!claimed_) {
        return;
    }
    for (const Channel& channel : channels_) {
        claims_->release(object_, channel.key, *this);
    }
    claimed_ = false;
}

bool Tween::notify(const BoundCallback& callback) {
    callback();
    // A pause counts as not playing too. If onUpdate pauses the last step, completion waits until
    // start and a further advanceTime.
    return state_ == State::Running;
}

}  // namespace engine
