/*
 * Turns touch events on the tower map into drags, pinches, flings and machine taps, working
 * directly on the map's position, pivot and scale. Each event passes through onTouch, which feeds
 * the gesture record, moves the map and, when the last finger lifts, asks that record whether this
 * was a tap or a fling. A pinch leaves the pivot between the fingers, so the fling and the glide
 * back to the bounds first call rebasePivot before they reason about x and y.
 */
#include "Tower/MapTouchHandler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Tower/MapState.h"
#include "Tower/TowerFloor.h"
#include "Tower/TowerMachine.h"
#include "common/GameServices.h"
#include "engine/display/TouchEvent.h"

MapTouchHandler::MapTouchHandler(MapState& map) : map_(map) {}

void MapTouchHandler::onTouch(engine::TouchEvent& event) {
    if (!map_.isMapReady_ || map_.touchLocked_) {
        return;
    }
    const auto self = map_.shared_from_this();  // a chosen machine may close the screen
    const auto touches = event.getTouches(&map_);
    const auto phaseOf = [&](engine::TouchPhase phase) {
        engine::TouchEvent::Touches found;
        std::copy_if(touches.begin(), touches.end(), std::back_inserter(found),
                     [phase](const auto& touch) { return touch->phase() == phase; });
        return found;
    };
    const auto began = phaseOf(engine::TouchPhase::Began);
    const auto moved = phaseOf(engine::TouchPhase::Moved);
    const auto ended = phaseOf(engine::TouchPhase::Ended);
    if (!began.empty()) {
        // The running-tween question must be asked before killViewTweens, which would change its
        // answer. Touching the map then stops a moving view and cancels a pending zoom, so neither
        // fights the finger.
        gesture_.touchBegan(touches.size() == 1, GameServices::juggler().hasTweens(map_.weak_from_this()),
                            {map_.x(), map_.y()}, began.front()->globalLocation());
        map_.killViewTweens();
        map_.zoomCalls_.invalidate();
    }
    if (touches.size() > 1) {
        gesture_.severalFingers();
    }
    if (touches.size() == 1) {
        gesture_.oneFingerAt(GameServices::clock()->seconds());
    }
    if (moved.size() == 1) {
        // One finger moving drags, even while a second one rests.
        const engine::Point movement = moved.front()->getMovement(nullptr);
        map_.setPosition(map_.x() + movement.x, map_.y() + movement.y);
        gesture_.dragged({map_.x(), map_.y()}, moved.front()->globalLocation());
    } else if (touches.size() == 2 && moved.size() == 2 && ended.empty()) {
        // Needs exactly two touches, both moving and none lifting; three moving fingers leave the
        // map where it is.
        gesture_.pinched();
        pinch(moved[0]->globalLocation(), moved[1]->globalLocation(), moved[0]->previousGlobalLocation(),
              moved[1]->previousGlobalLocation());
    }
    // An ended touch still counts in touches, so a size of 1 means the last finger has lifted.
    // Lifting one of two fingers starts nothing here.
    if (!ended.empty() && touches.size() == 1) {
        GameServices::juggler().delayedCall(map_.calls_.token(), MapState::kBoundsDelaySeconds,
                                            [this] { animateToBounds(); });
        if (gesture_.isTap()) {
            checkForLocationSelected(map_.mapLayer_->globalToLocal(ended.front()->globalLocation()));
        }
        checkForSlideAnimation();
    }
    map_.towerFixCenter();
    map_.sendUpdateInfo();
}

// The point between the fingers stays under them while the distance between them scales the map.
void MapTouchHandler::pinch(engine::Point a, engine::Point b, engine::Point previousA,
                            engine::Point previousB) {
    const auto middle = [](engine::Point p, engine::Point q) {
        return engine::Point{(p.x + q.x) / 2.0f, (p.y + q.y) / 2.0f};
    };
    const float before = std::hypot(previousA.x - previousB.x, previousA.y - previousB.y);
    // Fingers on the same spot would make the ratio below divide by zero.
    if (before <= 0.0f) {
        return;
    }
    // The pivot must be read with the old transform, before setPivot and setPosition change it. It
    // is the map point that lay under the old middle, and is then placed under the new one.
    const engine::Point pivot = map_.globalToLocal(middle(previousA, previousB));
    const engine::Point now = middle(a, b);
    const engine::Point place = map_.parent() ? map_.parent()->globalToLocal(now) : now;
    map_.setPivot(pivot.x, pivot.y);
    map_.setPosition(place.x, place.y);
    const float ratio = std::hypot(a.x - b.x, a.y - b.y) / before;
    // Fingers going from 100 to 120 points apart give a ratio of 1.2: scale 1.0 becomes 1.2, while
    // 1.4 would reach 1.68 and is held at 1.5.
    map_.setScale(std::clamp(map_.scaleX() * ratio, MapState::SCALE_MIN, MapState::MAX_SCALE));
}

void MapTouchHandler::checkForSlideAnimation() {
    const auto speed = gesture_.flingSpeed();
    if (!speed) {
        return;
    }
    // With pivotY -200, scale 1.5 and y 400, the rebase gives y 700 and the picture stays put; the
    // limits below hold only for that y.
    map_.rebasePivot();
    // A speed of 15 carries the map 300 points. The inner max keeps the upper limit from dropping
    // below the lower one, which std::clamp requires.
    const float target = std::clamp(map_.y() + *speed * MapState::kFlingDistanceFactor, map_.stageHeight(),
                                    std::max(map_.stageHeight(), map_.maxVerticalScroll()));
    GameServices::juggler()
        .tween(map_.shared_from_this(), MapState::kFlingSeconds)
        .yTo(target)
        .onUpdate(map_.weak_from_this(), [this] { map_.sendUpdateInfo(); });
}

void MapTouchHandler::animateToBounds() {
    if (map_.touchLocked_) {
        return;  // a chosen machine's zoom into the sky must not be pulled back
    }
    map_.rebasePivot();
    const float width = map_.mapWidth_ * map_.scaleX();
    const auto glide = [this](auto property, float to) {
        auto tween = GameServices::juggler().tween(map_.shared_from_this(), MapState::kBoundsSeconds);
        (tween.*property)(to).onUpdate(map_.weak_from_this(), [this] { map_.sendUpdateInfo(); });
    };
    using Builder = engine::TweenBuilder<engine::DisplayObject>;
    // A map 1200 wide on an 800 wide stage may have x from -400 to 0, so -450 glides to -400 and
    // 30 glides to 0.
    if (map_.x() < map_.stageWidth() - width) {
        glide(&Builder::xTo, map_.stageWidth() - width);
    } else if (map_.x() > MapState::MAX_X) {
        glide(&Builder::xTo, 0.0f);
    }
    // A y below the stage height would lift the ground line off the bottom of the screen.
    if (map_.y() < map_.stageHeight()) {
        glide(&Builder::yTo, map_.stageHeight());
    } else if (map_.y() > map_.height()) {
        glide(&Builder::yTo, map_.height());
    }
}

void MapTouchHandler::checkForLocationSelected(engine::Point inMapLayer) {
    const engine::Point global = map_.mapLayer_->localToGlobal(inMapLayer);
    std::vector<std::shared_ptr<TowerMachine>> candidates;
    // Neighbouring floor pictures overlap, so one point can hit two floors; machines of both
    // become candidates, and the first whose own layer is hit wins. Culled floors are skipped.
    for (const auto& floor : map_.floors_) {
        if (floor->visible() && floor->hitTest(floor->globalToLocal(global))) {
            candidates.insert(candidates.end(), floor->machines().begin(), floor->machines().end());
        }
    }
    for (const auto& machine : candidates) {
        const auto& layer = machine->machineLayer();
        if (layer && layer->hitTest(layer->globalToLocal(global))) {
            locationSelected(machine);
            return;
        }
    }
}

void MapTouchHandler::locationSelected(const std::shared_ptr<TowerMachine>& machine) {
    // Picture and record are copied into locals first, so they stay valid for the owner whatever
    // the next calls do to the machine.
    const std::shared_ptr<engine::Sprite> picture = machine->machineLayer();
    const MachineInfo chosen = machine->machineInfo();
    machine->popMachinePreview();
    if (const auto owner = map_.owner_.lock(); owner && owner->roomSelected) {
        owner->roomSelected(chosen, picture);
    }
}
