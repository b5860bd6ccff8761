/*
 * Runs a devserver as a child process and talks to it over loopback HTTP. The constructor learns
 * the port from the server's first output line, and every later request depends on it. Game
 * commands go through call, which signs them, and the account methods read their answers from its
 * parsed reply; control posts unsigned forms to separate routes. Only the process and the port are
 * kept, so each request opens a client of its own.
 */
#include "DevServer.h"

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/net/Url.h"
#include "protocol/Signature.h"

namespace {

std::vector<std::string> devServerArguments(const std::vector<std::string>& faults,
                                            const std::vector<std::string>& options) {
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
    // Each fault gets a flag of its own, so two faults add four arguments.
    for (const std::string& fault : faults) {
        arguments.push_back("--fault");
        arguments.push_back(fault);
    }
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

}  // namespace

DevServer::DevServer(const std::filesystem::path& folder, const std::vector<std::string>& faults,
                     const std::vector<std::string>& options)
    : process_(devServerArguments(faults, options), (folder / "devserver.log").string()) {
    // This blocks until the server prints, which makes it the wait for start-up too. A server that
    // exits without output gives an empty line, which fails the check below.
    const std::string line = process_.readLine();
    const auto colon = line.rfind(':');
    if (line.rfind("listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
        // process_ is already built at this point, so its destructor still ends the child when
        // this throws.
        throw std::runtime_error("the devserver did not start: '" + line + "'");
    }
    port_ = line.substr(colon + 1);
}

nlohmann::json DevServer::call(const std::string& command, const Account& account,
                               const std::vector<std::pair<std::string, std::string>>& fields) const {
    std::ifstream settingsFile(std::filesystem::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json");
    // The server is started with this same file as its --config, so both sides take the salt from
    // one place.
    const auto settings = nlohmann::json::parse(settingsFile);
    engine::FormFields form = {{"uid", account.uid},     {"fbuid", ""},           {"s", account.secret},
                               {"app_version", "1.0.0"}, {"platform", "android"}, {"api", "104"},
                               {"oauth_token", "GUEST"}, {"command", command}};
    // The caller's fields have to be in the form before the hash is worked out, or the signature
    // would not cover them.
    form.insert(form.end(), fields.begin(), fields.end());
    form.emplace_back("random1", "0.25");
    form.emplace_back("random2", "0.5");
    form.emplace_back("hash",
                      devserver::requestSignature(form, settings.at("SENDING_SALT").get<std::string>()));
    httplib::Client client("127.0.0.1", std::stoi(port_));
    const auto reply =
        client.Post("/api/" + command, engine::encodeForm(form), "application/x-www-form-urlencoded");
    // This catches only a missing reply. The HTTP status is not looked at, so the callers judge a
    // refusal by the body.
    if (!reply) {
        throw std::runtime_error("the devserver did not answer " + command);
    }
    // With exceptions off, a malformed body becomes a discarded value, which is not an object and
    // so fails the callers' is_object checks.
    return nlohmann::json::parse(reply->body, nullptr, false);
}

DevServer::Account DevServer::createGuest(const std::string& name) const {
    // There is no account yet, so uid and secret are sent empty.
    const auto account = call("CREATE_PLAYER", {}, {{"name", name}});
    if (!account.is_object() || !account.contains("uid") || !account.contains("s")) {
        throw std::runtime_error("CREATE_PLAYER was refused: " + account.dump());
    }
    return {account["uid"].get<std::string>(), account["s"].get<std::string>()};
}

std::int64_t DevServer::storedBalance(const Account& account) const {
    const auto reply = call("RELOAD_BALANCES", account, {});
    if (!reply.is_object() || !reply.contains("credit_balance")) {
        throw std::runtime_error("RELOAD_BALANCES was refused: " + reply.dump());
    }
    return reply["credit_balance"].get<std::int64_t>();
}

std::int64_t DevServer::storedPowerups(const Account& account, int multiplierId) const {
    const auto reply = call("RELOAD_BALANCES", account, {});
    if (!reply.is_object() || !reply.contains("multipliers")) {
        throw std::runtime_error("RELOAD_BALANCES was refused: " + reply.dump());
    }
    // A kind that is not listed counts as a stock of 0: with 3 of id 1 and 5 of id 2, asking for 2
    // gives 5 and asking for 4 gives 0.
    for (const auto& stock : reply["multipliers"]) {
        if (stock.value("multiplier_id", 0) == multiplierId) {
            // The default's type sets the type that is read, so a plain 0 would read the amount as
            // an int.
            return stock.value("amount", std::int64_t{0});
        }
    }
    return 0;
}

void DevServer::control(const std::string& route,
                        const std::vector<std::pair<std::string, std::string>>& fields) const {
    httplib::Client client("127.0.0.1", std::stoi(port_));
    const auto reply =
        client.Post("/control/" + route, engine::encodeForm(fields), "application/x-www-form-urlencoded");
    // The reply is tested first because a failed connection has no status to read; for the same
    // reason the message adds a body only when there is one.
    if (!reply || reply->status != 200) {
        throw std::runtime_error("the devserver refused /control/" + route +
                                 (reply ? ": " + reply->body : ""));
    }
}
