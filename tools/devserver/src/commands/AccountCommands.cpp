/*
 * Answers the commands that create, find and link accounts or renew a social token. A token is
 * first turned into a social user id through the graph, and that id then decides which player the
 * reply describes. Creating, loading and linking share one reply shape, which carries the
 * account's secret; refusals leave as ApiError.
 */
#include "commands/AccountCommands.h"

#include "protocol/ApiError.h"

#include "engine/text/Utf8.h"

namespace devserver {

namespace {

constexpr const char* kGuestToken = "GUEST";
constexpr std::size_t kLongestName = 20;

// The JSON type differs on purpose of the reader: text for a social player, the number 0 for a
// guest.
nlohmann::json socialIdField(const Player& player) {
    return player.isSocial() ? nlohmann::json(player.fbuid) : nlohmann::json(0);
}

// The key of the name varies by command: "name" after CREATE_PLAYER, "username" after loading or
// linking.
nlohmann::json accountReply(const char* nameKey, const Player& player, const std::string& secret) {
    return {{nameKey, player.name},
            {"uid", std::to_string(player.id)},
            {"fbuid", socialIdField(player)},
            {"s", secret}};
}

// Blank text gives an empty string. For " Ann " the first letter is at 1 and the last at 3, so 3 -
// 1 + 1 = 3 characters remain.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// The first two commands must work before the caller has an account, so they ignore the player;
// the other two dereference it and need one. The handlers capture this object, which must outlive
// their use.
void AccountCommands::registerWith(CommandTable& table) {
    table.addWithoutAccount("LOAD_ACCOUNT_FROM_FBUID", [this](const CommandRequest& request, const Player*) {
        return loadAccountFromSocialId(request);
    });
    table.addWithoutAccount("CREATE_PLAYER", [this](const CommandRequest& request, const Player*) {
        return createPlayer(request);
    });
    table.add("LINK_ACCOUNT_WITH_FBUID", [this](const CommandRequest& request, const Player* player) {
        return linkAccount(request, *player);
    });
    table.add("REFRESH_FACEBOOK_TOKEN",
              [this](const CommandRequest&, const Player* player) { return refreshToken(*player); });
}

std::string AccountCommands::socialIdForToken(const std::string& token) {
    const auto userId = context_.graph.userForToken(token);
    if (!userId) {
        throw ApiError(ErrorCode::OauthError, "the social-network token was refused");
    }
    return *userId;
}

nlohmann::json AccountCommands::loadAccountFromSocialId(const CommandRequest& request) {
    const std::string fbuid = socialIdForToken(request.text("oauth_token"));
    const auto player = context_.players.findBySocialId(fbuid);
    if (!player) {
        throw ApiError(ErrorCode::AccountNotFound, "no account belongs to this social-network user");
    }
    return accountReply("username", *player, context_.players.renewSecret(player->id));
}

// The owner is looked up before the isSocial test so that repeating a finished link succeeds, with
// the secret the request brought, instead of being refused.
nlohmann::json AccountCommands::linkAccount(const CommandRequest& request, const Player& player) {
    const std::string fbuid = socialIdForToken(request.text("oauth_token"));
    if (const auto owner = context_.players.findBySocialId(fbuid)) {
        if (owner->id == player.id) {
            return accountReply("username", player, request.text("s"));
        }
        // The social user already plays: the device moves to that account and keeps the guest apart.
        return accountReply("username", *owner, context_.players.renewSecret(owner->id));
    }
    if (player.isSocial()) {
        throw ApiError(ErrorCode::General, "this account is linked to another social-network user");
    }
    context_.players.linkSocialId(player.id, fbuid);
    // Read again because `player` was fetched before the link and the reply must show the new
    // fbuid.
    return accountReply("username", *context_.players.find(player.id), request.text("s"));
}

nlohmann::json AccountCommands::createPlayer(const CommandRequest& request) {
    const std::string name = trimmed(request.text("name"));
    // Letters, not bytes: a name in any script gets the same 20.
    if (name.empty() || engine::decodeUtf8(name).size() > kLongestName) {
        throw ApiError(ErrorCode::General, "a player name needs 1 to 20 characters");
    }
    const std::string& token = request.text("oauth_token");
    std::string fbuid;
    if (token != kGuestToken) {
        fbuid = socialIdForToken(token);
        // A social user who already has an account gets that one back, and the requested name is
        // dropped. This comes before the nameTaken test, which could otherwise refuse a returning
        // player for their own name.
        if (const auto existing = context_.players.findBySocialId(fbuid)) {
            return accountReply("name", *existing, context_.players.renewSecret(existing->id));
        }
    }
    if (context_.players.nameTaken(name)) {
        throw ApiError(ErrorCode::UsernameTaken, "the name is taken");
    }
    const auto account = context_.players.create(name, fbuid, context_.clock.now());
    return accountReply("name", account.player, account.secret);
}

// A guest, or a social player for whom the graph yields no token, gets an empty access_token
// rather than an error.
nlohmann::json AccountCommands::refreshToken(const Player& player) {
    if (!player.isSocial()) {
        return {{"access_token", ""}};
    }
    return {{"access_token", context_.graph.logIn(player.fbuid).value_or("")}};
}

}  // namespace devserver
