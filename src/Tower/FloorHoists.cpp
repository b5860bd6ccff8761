/*
 * Dresses a floor with two crane hooks and the loops they pass through, all added as its children,
 * so they move with it. The order of adding is the drawing order and must stay as it is for the
 * hooks to look threaded. liftOff() sends the hooks away and drops them, while the loops stay
 * until destroy().
 */
#include "Tower/FloorHoists.h"

#include "Assets.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace {

constexpr float kRightLoopX = 372.0f;
constexpr float kLeftLoopX = 33.0f;
constexpr float kLoopY = -5.0f;
constexpr float kHookX = 210.0f;
constexpr float kHookY = -355.0f;

}  // namespace

// Each hook passes between its back and front loop.
FloorHoists::FloorHoists(engine::Sprite& floor) {
    loops_.push_back(add(floor, "floor_loop_back", kRightLoopX, kLoopY));
    rightHook_ = add(floor, "floor_hook", kHookX, kHookY);
    loops_.push_back(add(floor, "floor_loop_front", kRightLoopX, kLoopY));
    loops_.push_back(add(floor, "floor_loop_back", kLeftLoopX, kLoopY));
    leftHook_ = add(floor, "floor_hook", kHookX, kHookY);
    // Both hooks stand at x 210; the negative scale mirrors this one towards the left loop.
    leftHook_->setScaleX(-1.0f);
    loops_.push_back(add(floor, "floor_loop_front", kLeftLoopX, kLoopY));
}

FloorHoists::~FloorHoists() {
    destroy();
}

std::shared_ptr<engine::Image> FloorHoists::add(engine::Sprite& floor, const char* picture, float x,
                                                float y) {
    auto piece = engine::Image::create(Assets::GetTexture(picture));
    piece->setTouchable(false);
    piece->setPosition(x, y);
    floor.addChild(piece);
    return piece;
}

void FloorHoists::liftOff() {
    if (!hasHooks()) {
        return;
    }
    auto& juggler = GameServices::juggler();
    juggler.tween(rightHook_, kSwingSeconds).rotateTo(kSwingDegrees);
    juggler.tween(leftHook_, kSwingSeconds).rotateTo(-kSwingDegrees);
    juggler.tween(rightHook_, kRiseSeconds, engine::Ease::backIn).yBy(-kRise);
    // Both rises last equally long, so one completion serves to remove both hooks.
    juggler.tween(leftHook_, kRiseSeconds, engine::Ease::backIn)
        .yBy(-kRise)
        .onComplete(lifetime_.token(), [this] { removeHooks(); });
}

void FloorHoists::removeHooks() {
    for (auto* hook : {&rightHook_, &leftHook_}) {
        if (*hook) {
            GameServices::juggler().removeTweens(*hook);
            (*hook)->removeFromParent(true);
            hook->reset();
        }
    }
}

void FloorHoists::destroy() {
    // Comes first so that a rise still under way cannot call back into this object. The destructor
    // repeats destroy(), which then finds nothing left to remove.
    lifetime_.invalidate();
    removeHooks();
    for (const auto& loop : loops_) {
        loop->removeFromParent(true);
    }
    loops_.clear();
}
