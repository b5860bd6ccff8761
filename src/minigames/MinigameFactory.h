#pragma once

#include <memory>

#include "MinigameInfo.h"

class Minigame;

// Builds the game a spin's offer names by its `gameType`. The play state calls it when the
// post-spin chain reaches the offer and owns what it returns. Every type without a game of its own
// plays the shell game, so an offer always has a game.
class MinigameFactory {
public:
    static std::shared_ptr<Minigame> create(const MinigameInfo& minigameInfo);
};
