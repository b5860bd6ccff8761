#pragma once

#include <filesystem>
#include <string>
#include <vector>

class DevServer;

// A device that played before: an account the test's development server created, stored in the
// test folder's storage exactly as the game stores one (the development account tool does it
// through the game's own model), so a game started on that folder with game_run's flags is a
// returning player. The secret is read back from the credential store for tests that look for
// leaks; nothing else should need it.
struct ReturningPlayer {
    std::string uid;
    std::string secret;

    // Throws when the account cannot be made or stored.
    static ReturningPlayer create(const DevServer& server, const std::filesystem::path& folder,
                                  const std::string& name = "Returning Player");
    // The same for an account of one of the Graph stand-in's test users (a social player).
    static ReturningPlayer createSocial(const DevServer& server, const std::filesystem::path& folder,
                                        const std::string& socialUser,
                                        const std::string& name = "Social Player");

private:
    static ReturningPlayer store(const DevServer& server, const std::filesystem::path& folder,
                                 std::vector<std::string> toolArguments);
};
