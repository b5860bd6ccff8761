/*
 * Keeps the size, colour and redraw flag of the root object and passes frames and touches on to
 * the tree. Changes of size or colour ask for a redraw, and the frame loop clears the flag by
 * reading it. Touch reports go to the processor, which calls back into hitTest to find where a new
 * touch lands.
 */
#include "engine/display/Stage.h"

#include <utility>

#include "engine/display/EnterFrameEvent.h"

namespace engine {

Stage::Stage(float width, float height, std::uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color & 0xFFFFFF), touches_(*this) {}

void Stage::setStageSize(float width, float height) {
    stageWidth_ = width;
    stageHeight_ = height;
    requestRedraw();
}

void Stage::setColor(std::uint32_t color) {
    color_ = color & 0xFFFFFF;
    requestRedraw();
}

bool Stage::takeRedrawRequest() {
    return std::exchange(redrawRequested_, false);
}

void Stage::advanceTime(double seconds) {
    const auto self = shared_from_this();
    // Gathered before the first call, so listeners can change the tree without disturbing this
    // loop.
    Children listeners;
    collectListeners(self, Event::ENTER_FRAME, listeners);
    for (const auto& listener : listeners) {
        // An earlier listener may have taken this one off the stage.
        if (listener->root() == this) {
            EnterFrameEvent event(seconds);
            listener->dispatchEvent(event);
        }
    }
}

void Stage::injectTouch(int id, TouchPhase phase, float globalX, float globalY) {
    const TouchReport report{id, phase, {globalX, globalY}};
    injectTouches({&report, 1});
}

void Stage::injectTouches(std::span<const TouchReport> reports, std::optional<Point> aimAt) {
    const auto self = weak_from_this().lock();  // a touch may close the screen that holds the stage
    touches_.inject(reports, aimAt);
}

std::shared_ptr<DisplayObject> Stage::hitTest(Point localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    // Children come first: the stage answers only for points that none of them claims.
    if (auto hit = hitTestChildren(localPoint)) {
        return hit;
    }
    if (Rectangle{0.0f, 0.0f, stageWidth_, stageHeight_}.contains(localPoint)) {
        return shared_from_this();
    }
    return nullptr;
}

}  // namespace engine
