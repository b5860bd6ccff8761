#pragma once

#include "game/GameServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

// "/graph/...": the social network's Graph API as the game calls it, plus "dev/" routes that
// stand in for the network's own log-in and request dialogs.
class GraphRoutes {
public:
    explicit GraphRoutes(GameServer& game) : game_(game) {}
    void install(httplib::Server& server);

    // Splits the body of a batch post into its request list and access token. The game sends the
    // JSON and the token without percent-encoding; an encoded form is read as well.
    static std::optional<std::pair<nlohmann::json, std::string>> readBatch(const std::string& body);

private:
    void batch(const httplib::Request& request, httplib::Response& response);
    void appRequests(const httplib::Request& request, httplib::Response& response);
    void deleteObject(const httplib::Request& request, httplib::Response& response);
    void revokePermissions(const httplib::Request& request, httplib::Response& response);
    void me(const httplib::Request& request, httplib::Response& response);
    void logIn(const httplib::Request& request, httplib::Response& response);
    void sendRequest(const httplib::Request& request, httplib::Response& response);

    // The user of the request's `access_token`, or an OAuth error reply and nothing.
    std::optional<std::string> authorise(const std::string& token, httplib::Response& response);

    GameServer& game_;
};

}  // namespace devserver
