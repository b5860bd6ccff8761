#pragma once

#include "ServerOptions.h"
#include "game/GameRandom.h"
#include "game/MachineCatalog.h"
#include "game/MachineProgress.h"
#include "game/Players.h"
#include "game/ServerClock.h"
#include "game/Tournaments.h"
#include "graph/SocialGraph.h"
#include "storage/SqliteDatabase.h"

namespace devserver {

// What every command works with. All of it is used behind the game server's write gate.
struct GameContext {
    const ServerOptions& options;
    const MachineCatalog& catalog;
    SqliteDatabase& database;
    const ServerClock& clock;
    GameRandom& random;
    Players& players;
    MachineProgress& progress;
    Tournaments& tournaments;
    SocialGraph& graph;
};

}  // namespace devserver
