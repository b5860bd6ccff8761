#include "DevServer.h"

#include <stdexcept>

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
