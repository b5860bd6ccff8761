#pragma once

#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"

// What every call of the game to the social network's Graph API shares: the addresses under the
// Graph root (a setting), with the access token stored under "FBAccessTokenKey" read at each call
// and percent-encoded like every query value; the owner of the requests that must finish whoever
// asked (they live for the run; the test world's reset ends them); the checks that ids from Graph
// replies pass before they become part of an address or a file name; and what a failed call
// means to the game. No address built here may reach a log line: it carries the token.
class GraphAccess {
public:
    static constexpr const char* VERSIONED_PATH = "v2.2/";

    // The stored token; empty when none is stored.
    static std::string accessToken();
    // `path` under the unversioned root, with "?access_token=" and the encoded token.
    static std::string unversionedAddress(std::string_view path);
    // `path` under the root's "v2.2/", with the token as above.
    static std::string versionedAddress(std::string_view path);
    // The root's "v2.2/" itself, for posts that carry the token in their body.
    static std::string graphPath();

    // Null on a device that cannot reach the network.
    static engine::HttpClient* http();
    static engine::OwnerToken owner();

    // A request id: digits and "_" only, not empty.
    static bool isRequestId(std::string_view id);
    // A user id: digits only, not empty.
    static bool isUserId(std::string_view id);

    // 1009 when the network refused the token (HTTP 400 with an OAuth error), 101 for any other
    // failure.
    static int failureCode(const engine::HttpError& error);
    // For the log: the status or the transport's reason, never the address.
    static std::string failureText(const engine::HttpError& error);

    static void resetForTests();
};
