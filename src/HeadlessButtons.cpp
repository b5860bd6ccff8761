/*
 * Searches the display tree for a button by caption and gives the point where a tap would reach
 * it. The stage's own hit test decides whether something covers the button, and StillButton
 * repeats the search frame by frame until two results agree.
 */
#include "HeadlessButtons.h"

#include <memory>

#include "engine/controls/Button.h"
#include "engine/display/Stage.h"

namespace {

bool shown(const engine::DisplayObject& object) {
    return object.visible() && object.touchable() && object.alpha() > 0.0f;
}

// The hit may be a part inside the button, so the walk goes up through the parents.
bool isWithin(const engine::DisplayObject* hit, const engine::DisplayObject& button) {
    for (; hit != nullptr; hit = hit->parent()) {
        if (hit == &button) {
            return true;
        }
    }
    return false;
}

std::optional<engine::Point> findButton(engine::Stage& stage, engine::DisplayObjectContainer& container,
                                        const std::string& caption) {
    for (int i = container.numChildren() - 1; i >= 0; --i) {
        const auto child = container.childAt(i);
        // Skipping a hidden or untouchable container skips everything in it.
        if (!child || !shown(*child)) {
            continue;
        }
        if (const auto button = std::dynamic_pointer_cast<engine::Button>(child);
            button && button->text() == caption) {
            const engine::Rectangle area = button->getBounds(nullptr);
            const engine::Point middle{area.x + area.width / 2, area.y + area.height / 2};
            // A covered button does not end the search; another with the same caption may still be
            // reachable.
            if (isWithin(stage.hitTest(middle).get(), *button)) {
                return middle;
            }
        }
        if (const auto inner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) {
            if (auto found = findButton(stage, *inner, caption)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<engine::Point> HeadlessButtons::tapPoint(engine::Stage& stage, const std::string& caption) {
    return findButton(stage, stage, caption);
}

std::optional<engine::Point> HeadlessButtons::StillButton::tapPointIfStill(engine::Stage& stage) {
    const auto now = tapPoint(stage, caption_);
    // Middles at x = 100, 120, 120 yield a point on the third call. A frame without the button
    // clears the memory, so the count starts again.
    const bool still = now && lastFrame_ && now->x == lastFrame_->x && now->y == lastFrame_->y;
    lastFrame_ = now;
    return still ? now : std::nullopt;
}
