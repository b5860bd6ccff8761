#pragma once

#include <memory>
#include <string>

class QuestProgressBar;

namespace engine {
class DisplayObjectContainer;
}

// One objective's bar in the objectives dialog with its numbers: the shown count on the bar and,
// below the target, the target under it; at the target, a check mark at the bar's right end. The
// credit column and each reel item use one, at their own sizes.
struct ObjectiveMeter {
    struct Style {
        float barScale;
        float countSize;
        float targetSize;
        float checkScale;
    };

    // `count` is shown capped at `target` (the target when `full`); the bar shows `fraction`.
    // The check mark of a reached target, centred on the point.
    static void addCheckMark(engine::DisplayObjectContainer& parent, float x, float y, float scale);

    static std::shared_ptr<QuestProgressBar> add(engine::DisplayObjectContainer& parent, const Style& style,
                                                 float x, float y, double fraction, double count,
                                                 double target);
};
