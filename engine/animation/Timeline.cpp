/*
 * Keeps entries sorted by time and plays them with a cursor, next_, that marks the first entry not
 * yet fired in the current pass. advanceTime turns a frame step into a target position and runs
 * playTo pass by pass. playTo moves launched tweens up to each entry, then fires it. Any callback
 * may stop the timeline or destroy its owner, so isComplete is checked again after callbacks.
 * Entries added during a step wait in added_, which keeps references into entries_ valid.
 */
#include "engine/animation/Timeline.h"

#include <algorithm>
#include <utility>

namespace engine {

Timeline::Timeline(OwnerToken owner) : owner_(std::move(owner)) {}

Timeline& Timeline::call(double at, std::function<void()> action) {
    insert(Entry{at, BoundCallback(owner_, std::move(action)), nullptr});
    return *this;
}

void Timeline::addTween(double at, std::shared_ptr<Tween> tween) {
    insert(Entry{at, {}, std::move(tween)});
}

void Timeline::insert(Entry entry) {
    // Written this way round, the test turns NaN as well as negative times into 0, which the
    // sorted order relies on.
    entry.at = entry.at > 0.0 ? entry.at : 0.0;
    if (advancing_) {
        added_.push_back(std::move(entry));
        return;
    }
    // upper_bound places the entry behind those of equal time, which keeps them in the order they
    // were added.
    const auto place = std::upper_bound(entries_.begin(), entries_.end(), entry.at,
                                        [](double at, const Entry& other) { return at < other.at; });
    // An entry slipped in before the current position waits for the next pass.
    if (static_cast<std::size_t>(place - entries_.begin()) < next_) {
        // With entries at 0, 1 and 3 and next_ at 2, one added at 0.5 lands at index 1, so next_
        // becomes 3 and still means the entry at 3.
        ++next_;
    }
    entries_.insert(place, std::move(entry));
}

Timeline& Timeline::setRepeatCount(int count) {
    repeatCount_ = count < 0 ? 1 : count;
    passesLeft_ = repeatCount_;
    return *this;
}

Timeline& Timeline::setTimeScale(double scale) {
    timeScale_ = scale > 0.0 ? scale : 0.0;
    return *this;
}

Timeline& Timeline::setLength(double seconds) {
    length_ = seconds;
    return *this;
}

double Timeline::length() const {
    double end = length_;
    for (const Entry& entry : entries_) {
        double span = 0.0;
        if (entry.tween) {
            const int passes = entry.tween->repeatCount() == Tween::forever ? 1 : entry.tween->repeatCount();
            // A tween placed at 1 with delay 0.5, duration 2 and three passes ends at 7.5. An
            // endless one counts as a single pass, or the timeline's pass would have no end.
            span = entry.tween->delay() + entry.tween->duration() * passes;
        }
        end = std::max(end, entry.at + span);
    }
    return end;
}

void Timeline::stop() {
    stopped_ = true;
    for (Entry& entry : entries_) {
        if (entry.tween) {
            entry.tween->stop();
        }
    }
}

void Timeline::advanceTime(double seconds) {
    if (isComplete()) {
        return;
    }
    advancing_ = true;
    double target = position_ + seconds * timeScale_;
    const double passLength = length();
    // With length 2, position 1.5 and a scaled step of 3, the target is 4.5: this pass ends, a
    // whole one plays, and the third stops at 0.5.
    while (playTo(std::min(target, passLength)) && target >= passLength) {
        endPass();
        if (isComplete()) {
            break;
        }
        if (repeatCount_ != forever && --passesLeft_ <= 0) {
            finished_ = true;
            break;
        }
        target -= passLength;
        position_ = 0.0;
        next_ = 0;
        for (Entry& entry : entries_) {
            entry.launched = false;
        }
        // A pass of no length plays once per frame rather than without end.
        if (passLength <= 0.0) {
            break;
        }
    }
    advancing_ = false;
    for (Entry& entry : std::exchange(added_, {})) {
        insert(std::move(entry));
    }
}

bool Timeline::playTo(double time) {
    // Running tweens move up to each entry's moment before it fires, so that actions and tween
    // completions of one long step still happen in time order.
    while (next_ < entries_.size() && entries_[next_].at <= time) {
        Entry& entry = entries_[next_];
        if (!runTweens(entry.at - position_)) {
            return false;
        }
        position_ = entry.at;
        ++next_;
        if (entry.tween) {
            entry.launched = true;
            entry.tween->restart();
            // The zero step makes a tween without delay read its start values at this moment,
            // before later entries can change them.
            entry.tween->advanceTime(0.0);
        } else {
            entry.action();
        }
        if (isComplete()) {
            return false;
        }
    }
    if (!runTweens(time - position_)) {
        return false;
    }
    position_ = std::max(position_, time);
    return true;
}

bool Timeline::runTweens(double seconds) {
    for (Entry& entry : entries_) {
        if (isComplete()) {
            return false;
        }
        if (entry.launched && seconds > 0.0) {
            entry.tween->advanceTime(seconds);
        }
    }
    return !isComplete();
}

void Timeline::endPass() {
    for (Entry& entry : entries_) {
        if (entry.launched && !isComplete()) {
            // An endless tween is stopped where it stands; a finished one ignores the call.
            entry.tween->skipToEnd();
        }
    }
}

bool Timeline::isComplete() const {
    return stopped_ || finished_ || ownerGone();
}

bool Timeline::belongsTo(const OwnerToken& owner) const {
    return !isUnbound(owner_) && sameOwner(owner_, owner);
}

bool Timeline::ownerGone() const {
    return !isUnbound(owner_) && owner_.expired();
}

}  // namespace engine
