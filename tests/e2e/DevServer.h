#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"

// A devserver on a free port with its own empty database, for one test; it is stopped when the
// object goes. Faults are armed at start ("TARGET:MODE[:VALUE]", as its --fault flag takes them).
class DevServer {
public:
    // `options` are more of the server's flags ("--tournament-seconds", "400", ...).
    explicit DevServer(const std::filesystem::path& folder, const std::vector<std::string>& faults = {},
                       const std::vector<std::string>& options = {});

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }

    struct Account {
        std::string uid;
        std::string secret;
    };
    // Creates a guest account the way the game's name entry does (a signed "CREATE_PLAYER");
    // throws when the server refuses.
    Account createGuest(const std::string& name) const;
    // The balance the server holds for the account ("RELOAD_BALANCES"); throws when refused.
    std::int64_t storedBalance(const Account& account) const;
    // The account's stock of one powerup kind (server id 1 to 4), read the same way.
    std::int64_t storedPowerups(const Account& account, int multiplierId) const;
    // A form POST to a control route (next-spin, fault, ...); throws when refused.
    void control(const std::string& route,
                 const std::vector<std::pair<std::string, std::string>>& fields) const;

private:
    // A signed command as the game sends it; the parsed reply.
    nlohmann::json call(const std::string& command, const Account& account,
                        const std::vector<std::pair<std::string, std::string>>& fields) const;

    ChildProcess process_;
    std::string port_;
};
