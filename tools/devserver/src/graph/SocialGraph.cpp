/*
 * Plays the part of a social network's graph with a fixed cast of users and two database tables,
 * one for login tokens and one for app requests. Users and friendships come from the built-in
 * list, so only tokens and requests are stored. logIn issues a token and stores its hash, and
 * userForToken hashes what it is given to find the user again. Requests take one row per recipient
 * and are marked deleted instead of being removed.
 */
#include "graph/SocialGraph.h"

#include "storage/CredentialHash.h"

#include <algorithm>

namespace devserver {

const std::vector<SocialUser>& SocialGraph::cast() {
    // The order carries meaning: the last entry is the user without friends, so a new user who
    // should have some must go before it.
    static const std::vector<SocialUser> kCast = {
        {"10000000000000001", "Mira", "Castellan"}, {"10000000000000002", "Teo", "Brandt"},
        {"10000000000000003", "Ines", "Okafor"},    {"10000000000000004", "Paul", "Vinter"},
        {"10000000000000005", "Lena", "Hoskins"},   {"10000000000000006", "Omar", "Reyes"},
        {"10000000000000007", "Kira", "Tanaka"},    {"10000000000000008", "Sam", "Whitlock"},
    };
    return kCast;
}

const SocialUser* SocialGraph::user(const std::string& id) {
    const auto& users = cast();
    const auto found =
        std::find_if(users.begin(), users.end(), [&](const SocialUser& u) { return u.id == id; });
    // The pointer leads into the static list and stays valid for the life of the program.
    return found == users.end() ? nullptr : &*found;
}

std::vector<SocialUser> SocialGraph::friendsOf(const std::string& id) {
    const auto& users = cast();
    std::vector<SocialUser> friends;
    if (user(id) == nullptr || id == users.back().id) {
        return friends;
    }
    // The loop stops before the last user, who is therefore in nobody's list just as their own is
    // empty. With eight users, each of the other seven has six friends.
    for (std::size_t i = 0; i + 1 < users.size(); ++i) {
        if (users[i].id != id) {
            friends.push_back(users[i]);
        }
    }
    return friends;
}

std::vector<SocialUser> SocialGraph::invitableFriendsOf(const std::string& id) {
    // The same users as in friendsOf get an empty list: unknown ids and the last of the cast.
    if (user(id) == nullptr || id == cast().back().id) {
        return {};
    }
    // Invitable people have opaque ids on the network; one of them shares a name with a cast member.
    return {{"inv_" + id + "_1", "Nora", "Lindqvist"},
            {"inv_" + id + "_2", "Felix", "Amari"},
            {"inv_" + id + "_3", "Teo", "Brandt"}};
}

std::optional<std::string> SocialGraph::logIn(const std::string& userId) {
    if (user(userId) == nullptr) {
        return std::nullopt;
    }
    std::string token = "dev" + newCredential();
    // Only the hash is stored, so the token cannot be read back later and the caller must pass on
    // the returned one. Earlier tokens of the user stay valid, since nothing here removes them.
    database_.run("INSERT INTO graph_tokens (token_hash, fbid, created_at) VALUES (?, ?, ?)",
                  credentialHash(token), userId, clock_.now());
    return token;
}

std::optional<std::string> SocialGraph::userForToken(const std::string& token) {
    if (token.empty()) {
        return std::nullopt;
    }
    Statement query(database_, "SELECT fbid FROM graph_tokens WHERE token_hash = ?");
    // The hash covers the whole token, including its prefix, so it must be presented exactly as
    // logIn returned it.
    query.bind(1, credentialHash(token));
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

void SocialGraph::revokeTokens(const std::string& userId) {
    database_.run("DELETE FROM graph_tokens WHERE fbid = ?", userId);
}

void SocialGraph::createRequests(const std::string& requestId, int type, const std::string& senderId,
                                 const std::vector<std::string>& recipients, const std::string& message) {
    for (const auto& recipient : recipients) {
        // The row id joins request and recipient, so a recipient listed twice produces the same
        // id, and OR IGNORE skips a row that would break a uniqueness constraint instead of
        // failing the batch.
        database_.run(
            "INSERT OR IGNORE INTO app_requests (id, type, sender_fbid, recipient_fbid, message, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            requestId + "_" + recipient, type, senderId, recipient, message, clock_.now());
    }
}

namespace {

AppRequest readRequest(const Statement& row) {
    return {row.text(0),   static_cast<int>(row.integer(1)), row.text(2), row.text(3), row.text(4),
            row.integer(5)};
}

// readRequest reads these by position, so a change to the order here needs the same change there.
constexpr const char* kRequestColumns = "id, type, sender_fbid, recipient_fbid, message, created_at";

}  // namespace

// In the order they were sent: requests of the same second tie on the clock, and their ids are random.
std::vector<AppRequest> SocialGraph::pendingRequestsFor(const std::string& recipientId) {
    Statement query(database_, std::string("SELECT ") + kRequestColumns +
                                   " FROM app_requests WHERE recipient_fbid = ? AND deleted = 0 ORDER BY "
                                   "created_at, rowid");
    query.bind(1, recipientId);
    std::vector<AppRequest> requests;
    while (query.step()) {
        requests.push_back(readRequest(query));
    }
    return requests;
}

// Takes the full id with the recipient part, and also finds requests already marked deleted,
// because the query does not test for that.
std::optional<AppRequest> SocialGraph::findRequest(const std::string& id) {
    Statement query(database_, std::string("SELECT ") + kRequestColumns + " FROM app_requests WHERE id = ?");
    query.bind(1, id);
    if (!query.step()) {
        return std::nullopt;
    }
    return readRequest(query);
}

bool SocialGraph::deleteRequest(const std::string& id, const std::string& recipientId) {
    // The recipient must match, so nobody can delete a request sent to someone else. Testing
    // deleted = 0 makes a second call change no row and return false.
    database_.run("UPDATE app_requests SET deleted = 1 WHERE id = ? AND recipient_fbid = ? AND deleted = 0",
                  id, recipientId);
    return database_.changes() > 0;
}

std::string SocialGraph::newRequestId() {
    // Numeric like the network's own ids, and unguessable so one player cannot claim another's.
    const auto bits = std::stoull(newCredential().substr(0, 12), nullptr, 16);
    // Twelve hex digits give 48 bits, which fit the integer. The remainder plus the offset always
    // has 15 digits: bits of 5 give 100000000000005.
    return std::to_string(100000000000000ULL + bits % 900000000000000ULL);
}

}  // namespace devserver
