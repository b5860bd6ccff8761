#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

// Everything the server is started with: command-line flags over the settings file.
struct ServerOptions {
    std::string configPath;
    std::string machinesPath;
    std::string databasePath = ":memory:";
    std::string contentDir;
    int port = 0;
    std::uint64_t seed = 1;
    std::int64_t tournamentSeconds = 1800;
    // Simulated rivals in each new tournament; a large field lets a good spin jump many places.
    int rivals = 19;
    std::string requestSalt;
    std::string replySalt;
    std::vector<std::string> developers;
    // Faults to arm at start, each "TARGET:MODE[:VALUE]" as the control endpoint takes them.
    std::vector<std::string> faults;

    // Reads the flags; the settings file (given by --config or `defaultConfigPath`) supplies the
    // salts, the developer list and the port unless --port is given. Throws std::invalid_argument
    // with a readable message for a bad flag or an unreadable settings file.
    static ServerOptions fromArguments(const std::vector<std::string>& arguments,
                                       const std::string& defaultConfigPath,
                                       const std::string& defaultMachinesPath);

    // Fills salts, developers and the port from a settings file.
    void loadSettings(const std::string& path, bool takePort);

    static std::string usage();
};

}  // namespace devserver
