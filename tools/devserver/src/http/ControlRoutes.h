#pragma once

#include "faults/FaultInjector.h"
#include "game/GameServer.h"

#include <httplib.h>

namespace devserver {

// "/control/...": what tests steer: faults, hung requests, the server's clock, the next spin,
// whether spins offer minigames.
class ControlRoutes {
public:
    ControlRoutes(GameServer& game, FaultInjector& faults) : game_(game), faults_(faults) {}
    void install(httplib::Server& server);

private:
    void armFault(const httplib::Request& request, httplib::Response& response);
    void advanceTime(const httplib::Request& request, httplib::Response& response);
    void nextSpin(const httplib::Request& request, httplib::Response& response);
    void offerMinigames(const httplib::Request& request, httplib::Response& response);
    void dailyPrize(const httplib::Request& request, httplib::Response& response);

    GameServer& game_;
    FaultInjector& faults_;
};

}  // namespace devserver
