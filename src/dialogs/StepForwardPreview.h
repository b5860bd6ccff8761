#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

// A developer's look at the play screen's level-up and move-on dialogs, put on the modal layer by
// a headless script: "level-up" (credits and a powerup as rewards), "level-up-share" (the same for
// a player logged in to the social network), "move-on" (a new floor is ready) and
// "move-on-mastered", each over a plain backdrop in an open machine's colours. It writes demo
// figures into the player model and the open-machine context, so it is for looking at only.
class StepForwardPreview : public engine::Sprite {
public:
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 4> kNames{"level-up", "level-up-share", "move-on",
                                                            "move-on-mastered"};
    static std::shared_ptr<StepForwardPreview> create(const std::string& name);

    explicit StepForwardPreview(const std::string& name);
};
