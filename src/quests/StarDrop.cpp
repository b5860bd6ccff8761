/*
 * Creates a full star in an offset, turned and scaled starting pose and tweens it to the pose of
 * the given star. The caller gets the picture at once, while the juggler runs the flight.
 */
#include "quests/StarDrop.h"

#include "Assets.h"
#include "common/GameServices.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

namespace {

constexpr float kStartRotation = -90.0f;

}  // namespace

std::shared_ptr<engine::Image> StarDrop::layOver(const engine::DisplayObject& star,
                                                 std::function<void()> onLanded) const {
    // A star without a parent leaves nowhere to put the picture, so nullptr comes back and
    // onLanded never runs.
    auto* parent = star.parent();
    if (parent == nullptr) {
        return nullptr;
    }
    auto full = engine::Image::create(Assets::GetTexture("star_full"));
    // With the same pivot, equal coordinates make an exact overlay.
    full->setPivot(star.pivotX(), star.pivotY());
    full->setTouchable(false);
    full->setX(star.x() + offsetX);
    full->setY(star.y() + offsetY);
    full->setRotation(kStartRotation);
    full->setScale(startScale);
    parent->addChild(full);
    // The goal is read once, here; a star that moves later is not followed.
    GameServices::juggler()
        .tween(full, seconds, easing)
        .moveTo(star.x(), star.y())
        .rotateTo(star.rotation())
        .scaleTo(star.scaleX(), star.scaleY())
        .onComplete(
            full, onLanded ? std::move(onLanded) : [] {});
    return full;
}
