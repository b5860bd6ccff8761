#pragma once

#include <functional>
#include <memory>

#include "engine/animation/Ease.h"

namespace engine {
class DisplayObject;
class Image;
}  // namespace engine

// A full star that flies onto a star picture and settles exactly over it: the stars button and
// the objectives dialog fill their stars this way. The new picture goes on top of the star's
// parent and belongs to it; its tween dies with it.
struct StarDrop {
    float offsetX;  // where it starts, relative to the star
    float offsetY;
    float startScale;
    double seconds;
    engine::Easing easing;

    // `onLanded` runs when it has settled, unless the picture is gone by then.
    std::shared_ptr<engine::Image> layOver(const engine::DisplayObject& star,
                                           std::function<void()> onLanded = nullptr) const;
};
