#pragma once

#include <optional>
#include <string>

#include "engine/geom/Point.h"

namespace engine {
class Stage;
}

// Finds a button for a headless script by its caption, so that a script closes a dialog by what
// its button says rather than by where it is drawn.
class HeadlessButtons {
public:
    // The middle of the topmost shown button with that caption, when a tap there reaches it (no
    // dialog over it, no slide still moving it away); none otherwise.
    static std::optional<engine::Point> tapPoint(engine::Stage& stage, const std::string& caption);

    // One caption looked for frame by frame: a button still sliding in would leave a finger
    // between its touch and its release, so it counts once it has stood still for a frame.
    class StillButton {
    public:
        explicit StillButton(std::string caption) : caption_(std::move(caption)) {}
        // Called once per frame: the tap point once the button has not moved since the last call.
        std::optional<engine::Point> tapPointIfStill(engine::Stage& stage);
        const std::string& caption() const { return caption_; }

    private:
        std::string caption_;
        std::optional<engine::Point> lastFrame_;
    };
};
