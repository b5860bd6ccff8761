#pragma once

#include "support/GameTestWorld.h"

namespace game_testing {

// The pictures of the heads-up widgets at the sizes the packaged set has them, so layouts that
// hang on a picture's size are tested as the player sees them.
inline void addHudPictures(GameTestWorld& world) {
    world.addPicture("scale_white_rounded_20", 22, 22);
    world.addPicture("scale_black_rounded_20", 22, 22);
    world.addPicture("level_bar_bg", 91, 20);
    world.addPicture("level_bar", 88, 18);
    world.addPicture("icon_coin", 24, 24);
    world.addPicture("button_gold", 64, 30);
    world.addPicture("icon_plus", 20, 20);
    world.addPicture("icon_collect", 26, 26);
    world.addPicture("chest_base", 120, 34);
    world.addPicture("chest_open1", 100, 100);
    world.addPicture("chest_open2", 100, 100);
    world.addPicture("chest_open3", 100, 100);
    world.addPicture("button_blank", 100, 36);
    world.addPicture("star_full", 40, 40);
    world.addPicture("color_swatch_red", 6, 6);
}

}  // namespace game_testing
