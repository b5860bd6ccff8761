/*
 * Groups raw reports into rounds and sends each round to the objects touched. inject creates or
 * updates Touch objects and collects them; dispatchRound marks the other touches stationary, sends
 * the events and drops what ended. Both work on the list of touches that are down, and a new touch
 * must join it before its round goes out, or the event would not carry it.
 */
#include "engine/display/TouchProcessor.h"

#include <algorithm>

#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

namespace engine {

void TouchProcessor::inject(std::span<const TouchReport> reports, std::optional<Point> aimAt) {
    std::vector<std::shared_ptr<Touch>> round;
    const auto flush = [&] {
        if (!round.empty()) {
            dispatchRound(round);
            round.clear();
        }
    };
    for (const TouchReport& report : reports) {
        // A Touch holds a single phase, so a second report would overwrite the first before it was
        // told: Moved then Ended for id 1 makes two rounds.
        if (std::any_of(round.begin(), round.end(),
                        [&](const auto& touch) { return touch->id() == report.id; })) {
            flush();
        }
        auto touch = find(report.id);
        if (report.phase == TouchPhase::Began) {
            if (touch) {
                flush();
                // The old touch ends where it last was, and dispatchRound then takes it off the
                // list, which frees the id.
                touch->moveTo(TouchPhase::Ended, touch->globalLocation());
                dispatchRound({touch});
            }
            touch = std::make_shared<Touch>(report.id, report.location,
                                            stage_.hitTest(aimAt.value_or(report.location)));
            touches_.push_back(touch);
        } else if (!touch) {
            continue;
        } else {
            touch->moveTo(report.phase, report.location);
        }
        round.push_back(std::move(touch));
    }
    flush();
}

std::shared_ptr<Touch> TouchProcessor::find(int id) const {
    const auto found =
        std::find_if(touches_.begin(), touches_.end(), [id](const auto& touch) { return touch->id() == id; });
    return found == touches_.end() ? nullptr : *found;
}

void TouchProcessor::dispatchRound(const std::vector<std::shared_ptr<Touch>>& changed) {
    for (const auto& touch : touches_) {
        if (std::find(changed.begin(), changed.end(), touch) == changed.end()) {
            touch->setPhase(TouchPhase::Stationary);
        }
    }
    const TouchEvent::Touches all(touches_.begin(), touches_.end());
    std::vector<std::shared_ptr<DisplayObject>> reached;
    for (const auto& touch : changed) {
        // Done just before each dispatch, because a listener called for the previous touch may
        // have taken this target off the stage.
        touch->retarget(&stage_);
        if (const auto target = touch->target()) {
            TouchEvent event(all);
            target->dispatchEvent(event, &reached);
        }
    }
    // Removed only after the events, so listeners still find the ended touch among those carried.
    std::erase_if(touches_, [](const auto& touch) { return touch->phase() == TouchPhase::Ended; });
}

}  // namespace engine
