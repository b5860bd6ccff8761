#pragma once

#include <functional>

class ChestGameTreasureChest;

// What the chest game answers to its chests. The game fills it and holds it; each chest holds it
// weakly and skips an empty operation, so a chest whose game has gone calls nobody.
struct ChestGameDelegate {
    // A tap on the chest's closed picture.
    std::function<void(ChestGameTreasureChest& chest)> chestClicked;
};
