#pragma once

#include <memory>
#include <vector>

#include "engine/display/TouchPhase.h"
#include "engine/geom/Point.h"

namespace engine {

class DisplayObject;

// One finger on the screen, from the moment it comes down until it lifts. The object it came down
// on stays its target for the whole touch, wherever it moves.
class Touch {
public:
    Touch(int id, Point globalLocation, std::shared_ptr<DisplayObject> target);

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    // The object the touch began on, or, once that left the stage, its nearest former ancestor
    // still there. Null when none is.
    std::shared_ptr<DisplayObject> target() const { return target_.lock(); }

    Point globalLocation() const { return location_; }
    Point previousGlobalLocation() const { return previousLocation_; }
    // The location in the space of an object; null means global space.
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // How far it moved since the previous event, in the space of an object.
    Point getMovement(const DisplayObject* space) const;

    // Whether the target is the object or lies below it.
    bool isTouching(const DisplayObject* object) const;

private:
    friend class TouchProcessor;

    void moveTo(TouchPhase phase, Point globalLocation);
    void setPhase(TouchPhase phase) { phase_ = phase; }
    // Re-aims at the deepest object of the began path still on the given root.
    void retarget(const DisplayObject* root);

    int id_;
    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previousLocation_;
    std::weak_ptr<DisplayObject> target_;
    std::vector<std::weak_ptr<DisplayObject>> beganPath_;  // the began target, then its ancestors
};

}  // namespace engine
