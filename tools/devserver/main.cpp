// The development server: game server, content server and Graph API on one loopback port.
#include "http/DevServer.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
            std::cout << devserver::ServerOptions::usage() << std::endl;
            return 0;
        }
        auto options = devserver::ServerOptions::fromArguments(arguments, VANTORRA_DEVSERVER_CONFIG,
                                                               VANTORRA_DEVSERVER_MACHINES);
        // Interrupts are taken by a thread of their own, so stopping runs as ordinary code.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        devserver::DevServer server(std::move(options));
        const int port = server.bind();
        std::cout << "listening on 127.0.0.1:" << port << std::endl;
        std::atomic<bool> signalled{false};
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            signalled = true;
            server.stop();
        });
        server.run();
        if (!signalled) {
            kill(getpid(), SIGTERM);  // the listener gave up by itself; wake the signal thread
        }
        stopper.join();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vantorra-devserver: " << error.what() << std::endl;
        return 1;
    }
}
