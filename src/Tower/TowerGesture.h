#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "engine/geom/Point.h"

// What one gesture on the tower map has been so far, from the first finger down to the last one
// up: a tap, a drag, a pinch, and whether its last moves add up to a fling. The map owns one and
// feeds it its touch events; the map itself does the moving.
class TowerGesture {
public:
    // A finger may move this far (points) and still tap.
    static constexpr float kTapDistance = 4.0f;
    // Moves further apart in time than this start the fling history afresh.
    static constexpr double kHistoryGapSeconds = 0.03;
    static constexpr std::size_t kHistoryLength = 5;
    // Average points per move above which a release flings.
    static constexpr float kFlingThreshold = 1.5f;

    // A finger came down. `onlyTouch`: it is the first of a new gesture. `mapWasMoving`: a tween
    // of the map ran, so this touch stops it and cannot tap. `mapPosition`: the map's (x, y).
    void touchBegan(bool onlyTouch, bool mapWasMoving, engine::Point mapPosition, engine::Point finger);
    // More than one finger is down: never a tap.
    void severalFingers() { didDragMap_ = true; }
    // An event with exactly one finger at this time; a pause longer than the gap empties the history.
    void oneFingerAt(double seconds);
    // The single finger moved; the map is now at `mapPosition`.
    void dragged(engine::Point mapPosition, engine::Point finger);
    void pinched() { didScaleMap_ = true; }

    bool isTap() const { return !didDragMap_; }
    bool didPinch() const { return didScaleMap_; }
    // The average vertical move per event of the last moves when the release should fling: not
    // after a pinch, and above the threshold.
    std::optional<float> flingSpeed() const;

private:
    bool didDragMap_ = false;
    bool didScaleMap_ = false;
    engine::Point beginTouchLocation_;
    engine::Point previousTouchPoint_;
    float moveSpeed_ = 0.0f;
    std::deque<float> lastTouchDragDistances_;
    std::optional<double> lastTouchDate_;
};
