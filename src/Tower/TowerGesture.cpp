/*
 * Turns finger positions and times into two verdicts, tap and fling. A new gesture empties the
 * history, dragged fills it and flingSpeed averages it at the release. For a moving finger
 * oneFingerAt has to come before dragged, or a long pause would clear the newest move with the old
 * ones.
 */
#include "Tower/TowerGesture.h"

#include <cmath>
#include <numeric>

void TowerGesture::touchBegan(bool onlyTouch, bool mapWasMoving, engine::Point mapPosition,
                              engine::Point finger) {
    if (onlyTouch) {
        didDragMap_ = false;
        didScaleMap_ = false;
        lastTouchDragDistances_.clear();
    }
    if (mapWasMoving) {
        didDragMap_ = true;  // a touch that stops a gliding map only stops it
    }
    beginTouchLocation_ = mapPosition;
    moveSpeed_ = 0.0f;
    previousTouchPoint_ = finger;
}

void TowerGesture::oneFingerAt(double seconds) {
    if (lastTouchDate_ && seconds - *lastTouchDate_ > kHistoryGapSeconds) {
        lastTouchDragDistances_.clear();  // the finger rested: what it did before is not a throw
    }
    lastTouchDate_ = seconds;
}

void TowerGesture::dragged(engine::Point mapPosition, engine::Point finger) {
    const float dx = mapPosition.x - beginTouchLocation_.x;
    const float dy = mapPosition.y - beginTouchLocation_.y;
    // Measured straight from the map's starting position: 3 across and 4 down make 5, a drag.
    // Coming back does not undo it.
    if (std::hypot(dx, dy) > kTapDistance) {
        didDragMap_ = true;
    }
    moveSpeed_ = finger.y - previousTouchPoint_.y;
    previousTouchPoint_ = finger;
    lastTouchDragDistances_.push_back(moveSpeed_);
    while (lastTouchDragDistances_.size() > kHistoryLength) {
        lastTouchDragDistances_.pop_front();
    }
}

std::optional<float> TowerGesture::flingSpeed() const {
    if (didScaleMap_ || lastTouchDragDistances_.empty()) {
        return std::nullopt;
    }
    const float average =
        std::accumulate(lastTouchDragDistances_.begin(), lastTouchDragDistances_.end(), 0.0f) /
        static_cast<float>(lastTouchDragDistances_.size());
    // Opposite moves cancel out: 4 and -4 average 0 and do not fling, while 1, 2 and 3 average 2
    // and do.
    if (std::fabs(average) <= kFlingThreshold) {
        return std::nullopt;
    }
    return average;
}
