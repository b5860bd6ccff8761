#include "DevServer.h"

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/net/Url.h"
#include "protocol/Signature.h"

namespace {

std::vector<std::string> devServerArguments(const std::vector<std::string>& faults) {
    std::vector<std::string> arguments = {
        VANTORRA_DEVSERVER_BINARY,
        "--port",
        "0",
        "--db",
        ":memory:",
        "--seed",
        "7",
        "--content",
        (std::filesystem::path(VANTORRA_BINARY_DIR) / "content").string(),
        "--config",
        (std::filesystem::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json").string()};
    for (const std::string& fault : faults) {
        arguments.push_back("--fault");
        arguments.push_back(fault);
    }
    return arguments;
}

}  // namespace

DevServer::DevServer(const std::filesystem::path& folder, const std::vector<std::string>& faults)
    : process_(devServerArguments(faults), (folder / "devserver.log").string()) {
    const std::string line = process_.readLine();
    const auto colon = line.rfind(':');
    if (line.rfind("listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
        throw std::runtime_error("the devserver did not start: '" + line + "'");
    }
    port_ = line.substr(colon + 1);
}

DevServer::Account DevServer::createGuest(const std::string& name) const {
    std::ifstream settingsFile(std::filesystem::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json");
    const auto settings = nlohmann::json::parse(settingsFile);
    engine::FormFields form = {{"uid", ""},
                               {"fbuid", ""},
                               {"s", ""},
                               {"app_version", "1.0.0"},
                               {"platform", "android"},
                               {"api", "104"},
                               {"oauth_token", "GUEST"},
                               {"command", "CREATE_PLAYER"},
                               {"name", name},
                               {"random1", "0.25"},
                               {"random2", "0.5"}};
    form.emplace_back("hash",
                      devserver::requestSignature(form, settings.at("SENDING_SALT").get<std::string>()));
    httplib::Client client("127.0.0.1", std::stoi(port_));
    const auto reply =
        client.Post("/api/CREATE_PLAYER", engine::encodeForm(form), "application/x-www-form-urlencoded");
    if (!reply) {
        throw std::runtime_error("the devserver did not answer CREATE_PLAYER");
    }
    const auto account = nlohmann::json::parse(reply->body, nullptr, false);
    if (!account.is_object() || !account.contains("uid") || !account.contains("s")) {
        throw std::runtime_error("CREATE_PLAYER was refused: " + reply->body);
    }
    return {account["uid"].get<std::string>(), account["s"].get<std::string>()};
}
