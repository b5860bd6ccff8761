/*
 * Assembles the development server, arms the faults given in the options, installs the routes, and
 * then binds, serves and stops. bind() has to succeed before run(), which listens on the port
 * already bound.
 */
#include "http/DevServer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace devserver {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

// The members are built in their declared order: the catalogue reads options_, the game needs
// both, and the routes refer to the game and the faults.
DevServer::DevServer(ServerOptions options)
    : options_(std::move(options)),
      catalog_(MachineCatalog::load(options_.machinesPath)),
      game_(options_, catalog_),
      api_(game_, faults_),
      content_(options_.contentDir, faults_),
      graph_(game_),
      control_(game_, faults_) {
    for (const auto& text : options_.faults) {
        const auto [target, fault] = FaultInjector::parse(text);
        faults_.arm(target, fault);
    }
    // Replies are small and every client waits on one; Nagle's delay would only slow each of them.
    server_.set_tcp_nodelay(true);
    api_.install(server_);
    content_.install(server_);
    graph_.install(server_);
    control_.install(server_);
}

DevServer::~DevServer() {
    stop();
}

int DevServer::bind() {
    int port = options_.port;
    if (port == 0) {
        port = server_.bind_to_any_port(kLoopback);
    } else if (!server_.bind_to_port(kLoopback, port)) {
        port = -1;
    }
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + std::string(kLoopback) + ":" +
                                 std::to_string(options_.port));
    }
    return port;
}

void DevServer::run() {
    server_.listen_after_bind();
}

void DevServer::stop() {
    // Held requests are released first, since the HTTP server cannot finish while a handler is
    // still waiting.
    faults_.stop();
    server_.stop();
}

}  // namespace devserver
