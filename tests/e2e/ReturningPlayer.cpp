/*
 * Makes a stored account by running the account tool as a child process and reading its answer.
 * Both public creators only choose the tool's arguments; store runs the tool, takes the uid from
 * its output line and the secret from the credential file in the folder.
 */
#include "ReturningPlayer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "ChildProcess.h"
#include "DevServer.h"
#include "GameRun.h"

namespace {

// The trailing space belongs to the mark: what follows it is the uid, so "stored the new account
// 42" gives "42".
constexpr const char* kStoredMark = "stored the new account ";

}  // namespace

ReturningPlayer ReturningPlayer::create(const DevServer& server, const std::filesystem::path& folder,
                                        const std::string& name) {
    return store(server, folder, {"--name", name});
}

ReturningPlayer ReturningPlayer::createSocial(const DevServer& server, const std::filesystem::path& folder,
                                              const std::string& socialUser, const std::string& name) {
    return store(server, folder, {"--name", name, "--social", socialUser});
}

ReturningPlayer ReturningPlayer::store(const DevServer& server, const std::filesystem::path& folder,
                                       std::vector<std::string> toolArguments) {
    std::vector<std::string> arguments = {VANTORRA_DEV_ACCOUNT_BINARY};
    arguments.insert(arguments.end(), toolArguments.begin(), toolArguments.end());
    const std::vector<std::string> settings = game_run::settingArguments(server, folder);
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    const std::filesystem::path log = folder / "dev-account.log";
    ChildProcess tool(arguments, log.string());
    const std::string line = tool.readLine();
    // The wait stands first in the condition, so the tool is waited for whatever its line says,
    // and the credential file is read only after it has ended.
    if (tool.wait() != 0 || !line.starts_with(kStoredMark)) {
        throw std::runtime_error("no account was stored: '" + line + "' " + game_run::readFile(log));
    }
    const auto credentials = nlohmann::json::parse(
        game_run::readFile(folder / "storage" / "credentials" / "credentials.json"), nullptr, false);
    if (!credentials.is_object() || !credentials.contains("PLAYER_SECRET")) {
        throw std::runtime_error("the account's secret is not in the credential store");
    }
    return {line.substr(std::string(kStoredMark).size()), credentials["PLAYER_SECRET"].get<std::string>()};
}
