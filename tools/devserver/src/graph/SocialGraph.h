#pragma once

#include "game/ServerClock.h"
#include "storage/SqliteDatabase.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct SocialUser {
    std::string id;
    std::string firstName;
    std::string lastName;
};

struct AppRequest {
    std::string id;
    int type = 0;
    std::string senderId;
    std::string recipientId;
    std::string message;
    std::int64_t createdAt = 0;
};

// The social network's side of the game: a fixed cast of test users with friends, their access
// tokens, and the app requests they send one another.
class SocialGraph {
public:
    SocialGraph(SqliteDatabase& database, const ServerClock& clock) : database_(database), clock_(clock) {}

    static const std::vector<SocialUser>& cast();
    static const SocialUser* user(const std::string& id);
    // Friends who play, and people the user may invite; the last cast member has no friends.
    static std::vector<SocialUser> friendsOf(const std::string& id);
    static std::vector<SocialUser> invitableFriendsOf(const std::string& id);

    // A new access token for a cast member (the stand-in for a completed log-in).
    std::optional<std::string> logIn(const std::string& userId);
    std::optional<std::string> userForToken(const std::string& token);
    void revokeTokens(const std::string& userId);

    // Stores one request per recipient under "<request id>_<recipient id>", as the network names them.
    void createRequests(const std::string& requestId, int type, const std::string& senderId,
                        const std::vector<std::string>& recipients, const std::string& message);
    std::vector<AppRequest> pendingRequestsFor(const std::string& recipientId);
    std::optional<AppRequest> findRequest(const std::string& id);
    // Only the recipient may delete a request; false when there is none to delete.
    bool deleteRequest(const std::string& id, const std::string& recipientId);
    std::string newRequestId();

private:
    SqliteDatabase& database_;
    const ServerClock& clock_;
};

}  // namespace devserver
