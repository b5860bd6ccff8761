#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
}  // namespace engine

// Sample minigame screens for a scripted headless look: "chest-game" (five chests, multiplier 3),
// "chest-game-7" (seven chests, three rows) and "minigame-results" (the results of 100 credits
// and two x2 powerups at multiplier 3), "bonus-wheel" (twelve slices, multiplier 3) and "match-game" (five
// options). The chest games play for real: a tap opens a chest and the results go to the server the settings
// name.
class MinigamePreview {
public:
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 6> kNames{"chest-game",  "chest-game-7", "minigame-results",
                                                            "bonus-wheel", "match-game",   "shell-game"};
    // Null for a name it does not know.
    static std::shared_ptr<engine::DisplayObject> create(const std::string& name);
};
