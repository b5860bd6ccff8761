// The development server: game server, content server and Graph API on one loopback port.
#include "http/DevServer.h"

#include <csignal>
#include <iostream>
#include <thread>

namespace {

devserver::DevServer* runningServer = nullptr;

void stopOnSignal(int) {
    if (runningServer != nullptr) {
        runningServer->stop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
            std::cout << devserver::ServerOptions::usage() << std::endl;
            return 0;
        }
        auto options = devserver::ServerOptions::fromArguments(arguments, VANTORRA_DEVSERVER_CONFIG,
                                                               VANTORRA_DEVSERVER_MACHINES);
        devserver::DevServer server(std::move(options));
        const int port = server.bind();
        std::cout << "listening on 127.0.0.1:" << port << std::endl;
        runningServer = &server;
        std::signal(SIGINT, stopOnSignal);
        std::signal(SIGTERM, stopOnSignal);
        server.run();
        runningServer = nullptr;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vantorra-devserver: " << error.what() << std::endl;
        return 1;
    }
}
