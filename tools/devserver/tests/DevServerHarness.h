#pragma once

// Runs a whole development server in the test process on a free loopback port and talks to it
// the way the game does: signed forms, checked reply signatures.
#include "engine/net/Url.h"
#include "http/DevServer.h"
#include "protocol/Signature.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace devserver::testing {

inline ServerOptions testOptions(const std::string& contentDir = {}) {
    ServerOptions options = ServerOptions::fromArguments(
        {"--port", "0", "--db", ":memory:", "--seed", "7"}, VANTORRA_SOURCE_DIR "/config/dev.json",
        VANTORRA_SOURCE_DIR "/tools/devserver/machines.json");
    options.contentDir = contentDir;
    return options;
}

class RunningServer {
public:
    explicit RunningServer(ServerOptions options = testOptions())
        : options_(options), server_(std::make_unique<DevServer>(std::move(options))) {
        port_ = server_->bind();
        thread_ = std::thread([this] { server_->run(); });
    }
    ~RunningServer() {
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    const ServerOptions& options() const { return options_; }
    DevServer& server() { return *server_; }
    std::unique_ptr<httplib::Client> http() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client->set_read_timeout(10, 0);
        return client;
    }
    // A form POST to a control route; fails the test when the route refuses it.
    void control(const std::string& route, const engine::FormFields& fields) const {
        const auto reply = http()->Post(("/control/" + route).c_str(), engine::encodeForm(fields),
                                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply) << route;
        ASSERT_EQ(reply->status, 200) << reply->body;
    }

private:
    ServerOptions options_;
    std::unique_ptr<DevServer> server_;
    int port_ = 0;
    std::thread thread_;
};

// One device: its stored ids and token, sending commands as the game does.
class GameClient {
public:
    explicit GameClient(const RunningServer& server) : server_(server) {}

    std::string uid;
    std::string fbuid;
    std::string secret;
    std::string token;

    engine::FormFields form(const std::string& command, const engine::FormFields& own) const {
        engine::FormFields fields = {{"uid", uid},
                                     {"fbuid", fbuid},
                                     {"s", secret},
                                     {"app_version", "1.0.0"},
                                     {"platform", "android"},
                                     {"api", "104"},
                                     {"oauth_token", token},
                                     {"command", command}};
        for (const auto& [name, value] : own) {
            const auto same = std::find_if(fields.begin(), fields.end(),
                                           [&wanted = name](const auto& f) { return f.first == wanted; });
            if (same != fields.end()) {
                same->second = value;
            } else {
                fields.emplace_back(name, value);
            }
        }
        fields.emplace_back("random1", "4711.0815");
        fields.emplace_back("random2", std::to_string(++draws_));
        fields.emplace_back("hash", requestSignature(fields, server_.options().requestSalt));
        return fields;
    }

    // The reply of a command whose signature checks out; fails the test otherwise.
    nlohmann::json call(const std::string& command, const engine::FormFields& own = {}) const {
        return post(command, engine::encodeForm(form(command, own)));
    }

    nlohmann::json post(const std::string& command, const std::string& body) const {
        const auto reply =
            server_.http()->Post(("/api/" + command).c_str(), body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply) << command;
        if (!reply) {
            return {};
        }
        const auto json = nlohmann::json::parse(reply->body, nullptr, false);
        EXPECT_TRUE(json.is_object()) << reply->body;
        if (json.is_object()) {
            EXPECT_EQ(json.value("hash", ""), replySignature(json, server_.options().replySalt))
                << reply->body;
        }
        return json;
    }

    // Creates a guest account and keeps its ids, as the name entry does.
    void createGuest(const std::string& name) {
        token = "GUEST";
        const auto account = call("CREATE_PLAYER", {{"name", name}, {"oauth_token", "GUEST"}});
        ASSERT_FALSE(account.contains("error")) << account.dump();
        uid = account["uid"];
        secret = account["s"];
        fbuid = "0";
    }

    // Logs a cast member in on the social network and creates (or loads) their account.
    void createSocial(const std::string& socialId, const std::string& name) {
        const auto login =
            server_.http()->Post("/graph/dev/login", "user=" + socialId, "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        token = nlohmann::json::parse(login->body)["access_token"];
        const auto account = call("CREATE_PLAYER", {{"name", name}, {"oauth_token", token}});
        ASSERT_FALSE(account.contains("error")) << account.dump();
        uid = account["uid"];
        secret = account["s"];
        fbuid = account["fbuid"];
    }

private:
    const RunningServer& server_;
    mutable int draws_ = 0;
};

// The credits a spin reply's level-up paid on top of its winnings.
inline std::int64_t levelUpCredits(const nlohmann::json& spin) {
    return spin.contains("level_up_rewards") ? spin["level_up_rewards"].value("CREDITS", std::int64_t{0}) : 0;
}

inline int errorCode(const nlohmann::json& reply) {
    return reply.is_object() && reply.value("error", 0) == 1 ? reply.value("code", 0) : 0;
}

}  // namespace devserver::testing
