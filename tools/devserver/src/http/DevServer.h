#pragma once

#include "ServerOptions.h"
#include "faults/FaultInjector.h"
#include "game/GameServer.h"
#include "game/MachineCatalog.h"
#include "http/ApiRoutes.h"
#include "http/ContentRoutes.h"
#include "http/ControlRoutes.h"
#include "http/GraphRoutes.h"

#include <httplib.h>

#include <atomic>

namespace devserver {

// The whole development server on one loopback port: game server, content, Graph API, control.
class DevServer {
public:
    explicit DevServer(ServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1 on the options' port (0 picks a free one) and returns the port bound.
    // Throws std::runtime_error when the port cannot be bound.
    int bind();
    // Serves until `stop`; call after `bind`, typically on its own thread.
    void run();
    // Ends `run` from any thread, also when `run` has not started listening yet; hung requests end too.
    void stop();

    GameServer& game() { return game_; }
    FaultInjector& faults() { return faults_; }

private:
    ServerOptions options_;
    MachineCatalog catalog_;
    GameServer game_;
    FaultInjector faults_;
    ApiRoutes api_;
    ContentRoutes content_;
    GraphRoutes graph_;
    ControlRoutes control_;
    httplib::Server server_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace devserver
