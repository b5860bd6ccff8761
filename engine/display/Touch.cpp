/*
 * Tracks one finger: where it is, where it was, and which object hears it. The constructor records
 * the object hit and its ancestors, and retarget later falls back along that record when objects
 * leave the stage. They are held weakly, so a touch keeps none of them alive.
 */
#include "engine/display/Touch.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"

namespace engine {

Touch::Touch(int id, Point globalLocation, std::shared_ptr<DisplayObject> target)
    : id_(id), location_(globalLocation), previousLocation_(globalLocation), target_(target) {
    for (DisplayObject* object = target.get(); object != nullptr; object = object->parent()) {
        beganPath_.push_back(object->weak_from_this());
    }
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(location_) : location_;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(previousLocation_) : previousLocation_;
}

Point Touch::getMovement(const DisplayObject* space) const {
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    const auto target = target_.lock();
    return object != nullptr && target && object->isAncestorOf(target.get());
}

void Touch::moveTo(TouchPhase phase, Point globalLocation) {
    phase_ = phase;
    // Saved before the overwrite, so movement spans one report: from x 10 to x 25 gives 15 in
    // global space.
    previousLocation_ = location_;
    location_ = globalLocation;
}

void Touch::retarget(const DisplayObject* root) {
    // The search starts at the began target each time, so an object that returns to the stage
    // becomes the target again.
    for (const auto& weak : beganPath_) {
        if (const auto object = weak.lock(); object && object->root() == root) {
            target_ = object;
            return;
        }
    }
    target_.reset();
}

}  // namespace engine
