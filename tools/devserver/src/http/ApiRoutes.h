#pragma once

#include "faults/FaultInjector.h"
#include "game/GameServer.h"

#include <httplib.h>

namespace devserver {

// "/api/<COMMAND>": the game server's commands, with the faults armed for them.
class ApiRoutes {
public:
    ApiRoutes(GameServer& game, FaultInjector& faults) : game_(game), faults_(faults) {}
    void install(httplib::Server& server);

private:
    void serve(const httplib::Request& request, httplib::Response& response);

    GameServer& game_;
    FaultInjector& faults_;
};

}  // namespace devserver
