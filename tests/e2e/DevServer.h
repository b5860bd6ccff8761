#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

// A devserver on a free port with its own empty database, for one test; it is stopped when the
// object goes. Faults are armed at start ("TARGET:MODE[:VALUE]", as its --fault flag takes them).
class DevServer {
public:
    explicit DevServer(const std::filesystem::path& folder, const std::vector<std::string>& faults = {});

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }

    struct Account {
        std::string uid;
        std::string secret;
    };
    // Creates a guest account the way the game's name entry does (a signed "CREATE_PLAYER");
    // throws when the server refuses.
    Account createGuest(const std::string& name) const;

private:
    ChildProcess process_;
    std::string port_;
};
