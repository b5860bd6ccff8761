/*
 * Turns the command line and a JSON settings file into the options the server starts with. The
 * flags are read first, in one pass, and the file only afterwards, so a --config anywhere on the
 * line decides which file is opened. The file then supplies the salts, the developer list and,
 * unless a flag gave it, the port. A bad flag or a file without usable salts ends in
 * std::invalid_argument, which main prints before it returns 1.
 */
#include "ServerOptions.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace devserver {

namespace {

// Accepts a value only when the text is a number to its very end and lies from low to high, both
// included: for "12x" std::stoll uses 2 of 3 characters, so the value is refused.
std::int64_t parseInteger(const std::string& flag, const std::string& value, std::int64_t low,
                          std::int64_t high) {
    std::size_t used = 0;
    long long number = 0;
    try {
        number = std::stoll(value, &used);
    } catch (const std::exception&) {
        // Text without a number and a number too large for long long both land here; zero used
        // characters then fail the length test.
        used = 0;
    }
    // An empty value has length 0 as well, which equals `used`, so it needs its own test.
    if (used != value.size() || value.empty() || number < low || number > high) {
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got '" + value + "'");
    }
    return number;
}

}  // namespace

ServerOptions ServerOptions::fromArguments(const std::vector<std::string>& arguments,
                                           const std::string& defaultConfigPath,
                                           const std::string& defaultMachinesPath) {
    ServerOptions options;
    options.configPath = defaultConfigPath;
    options.machinesPath = defaultMachinesPath;
    bool portGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Moves i onto the flag's value so that the loop does not read it as the next flag. `flag`
        // still refers to the earlier element, and each branch may call this only once.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(flag + " needs a value");
            }
            return arguments[++i];
        };
        if (flag == "--config") {
            options.configPath = value();
        } else if (flag == "--machines") {
            options.machinesPath = value();
        } else if (flag == "--db") {
            options.databasePath = value();
        } else if (flag == "--content") {
            options.contentDir = value();
        } else if (flag == "--port") {
            options.port = static_cast<int>(parseInteger(flag, value(), 0, 65535));
            // Kept apart from the number because --port 0 is a valid choice that the file's port
            // must not replace.
            portGiven = true;
        } else if (flag == "--seed") {
            options.seed = static_cast<std::uint64_t>(parseInteger(flag, value(), 0, INT64_MAX));
        } else if (flag == "--tournament-seconds") {
            options.tournamentSeconds = parseInteger(flag, value(), 10, 30LL * 24 * 3600);
        } else if (flag == "--rivals") {
            options.rivals = static_cast<int>(parseInteger(flag, value(), 1, 10000));
        } else if (flag == "--fault") {
            options.faults.push_back(value());
        } else {
            throw std::invalid_argument("unknown flag " + flag + "\n" + usage());
        }
    }
    options.loadSettings(options.configPath, !portGiven);
    return options;
}

void ServerOptions::loadSettings(const std::string& path, bool takePort) {
    std::ifstream file(path);
    if (!file) {
        throw std::invalid_argument("cannot read the settings file " + path);
    }
    // With exceptions turned off, broken JSON gives a discarded value, so the object test also
    // catches syntax errors.
    const auto settings = nlohmann::json::parse(file, nullptr, false);
    if (!settings.is_object()) {
        throw std::invalid_argument("the settings file " + path + " is not a JSON object");
    }
    const auto textSetting = [&](const char* name) {
        const auto found = settings.find(name);
        if (found == settings.end() || !found->is_string() || found->get<std::string>().empty()) {
            throw std::invalid_argument(std::string("the settings file lacks the text ") + name);
        }
        return found->get<std::string>();
    };
    requestSalt = textSetting("SENDING_SALT");
    replySalt = textSetting("RECEIVING_SALT");
    // Loading replaces the earlier list. Without an array in the file it stays empty, and the
    // admin commands then refuse everybody.
    developers.clear();
    if (const auto found = settings.find("DEVELOPERS"); found != settings.end() && found->is_array()) {
        for (const auto& id : *found) {
            if (id.is_string()) {
                developers.push_back(id.get<std::string>());
            }
        }
    }
    // A missing or non-integer port is no error: the present value stays.
    if (takePort) {
        const auto found = settings.find("DEVSERVER_PORT");
        if (found != settings.end() && found->is_number_integer()) {
            port = found->get<int>();
        }
    }
}

std::string ServerOptions::usage() {
    return "usage: vantorra-devserver [--config FILE] [--machines FILE] [--port N (0 picks a free one)]\n"
           "                          [--db FILE|:memory:] [--seed N] [--content DIR]\n"
           "                          [--tournament-seconds N] [--rivals N] [--fault TARGET:MODE[:VALUE]]...";
}

}  // namespace devserver
