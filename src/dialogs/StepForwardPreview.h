#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

// A developer's look at the play screen's level-up and move-on dialogs, put on the modal layer by
// a headless script: "level-up" (credits and a powerup as rewards), "level-up-share" (the same for
// a player logged in to the social network), "move-on" (a new floor is ready) and
// "move-on-mastered", each over a plain backdrop in an open machine's colours. It writes demo
// figures into the player model and the open-machine context, so it is for looking at only.
class StepForwardPreview : public engine::Sprite {
public:
    static bool knows(const std::string& name);
    static std::shared_ptr<StepForwardPreview> create(const std::string& name);

    explicit StepForwardPreview(const std::string& name);
};
