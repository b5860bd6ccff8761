#pragma once

#include <memory>

#include "MinigameInfo.h"

class Minigame;

// Builds the game a spin's offer names by its `gameType`. The play state calls it when the
// post-spin chain reaches the offer and owns what it returns. A type this build has no game for
// gives null, and the caller goes on without a game rather than leaving the machine stuck.
class MinigameFactory {
public:
    static std::shared_ptr<Minigame> create(const MinigameInfo& minigameInfo);
};
