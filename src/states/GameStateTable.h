#pragma once

#include "Game.h"

// The game's states by number, which Main hands to Game: 0 the play state, 1 the lobby, 111 to
// 113 the developer screens. Keeping the table here lets Game (and every state that includes
// Game.h) stay free of the states' own headers.
class GameStateTable {
public:
    GameStateTable() = delete;

    static Game::StateTable table();
};
