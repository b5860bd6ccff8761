/*
 * Imitates the social network's Graph API, with extra dev routes to log in, list the cast and send
 * app requests. A dev log-in yields the access token; handlers acting for a user pass it to
 * authorise, which has already written the error reply when it returns nothing, so they simply
 * return. Tokens and app requests are reached inside withGame and the reply is written after it,
 * while friends and names come straight from the fixed cast.
 */
#include "http/GraphRoutes.h"

#include "engine/net/Url.h"
#include "graph/ProfilePicture.h"
#include "http/HttpReplies.h"

#include <algorithm>
#include <ctime>
#include <sstream>

namespace devserver {

namespace {

// Errors here share one type, so a client has to tell them apart by the code, such as 190 for a
// bad token.
nlohmann::json graphError(const std::string& message, int code) {
    return {{"error", {{"message", message}, {"type", "OAuthException"}, {"code", code}}}};
}

nlohmann::json people(const std::vector<SocialUser>& users) {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& user : users) {
        data.push_back({{"id", user.id}, {"first_name", user.firstName}, {"last_name", user.lastName}});
    }
    return {{"data", data}};
}

// gmtime_r breaks the time down in UTC, which is what makes the fixed +0000 ending true. 0 gives
// 1970-01-01T00:00:00+0000, whose 24 characters fit the buffer.
std::string isoTime(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+0000", &parts);
    return text;
}

// An id outside the cast stands in for its own name, so callers need no null check.
std::string fullName(const std::string& userId) {
    const SocialUser* user = SocialGraph::user(userId);
    return user != nullptr ? user->firstName + " " + user->lastName : userId;
}

// A parameter httplib has parsed wins over the body, where the first match counts. Callers cannot
// tell a missing field from an empty one.
std::string formValue(const httplib::Request& request, const std::string& name) {
    if (request.has_param(name.c_str())) {
        return request.get_param_value(name.c_str());
    }
    for (const auto& [key, value] : engine::decodeForm(request.body)) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// The dialog sends the request's data text ({"type":301}); a test may name the type itself.
int requestType(const std::string& type, const std::string& data) {
    // An explicit type wins over the data text, and atoi turns text that is no number into 0.
    if (!type.empty()) {
        return std::atoi(type.c_str());
    }
    const auto parsed = nlohmann::json::parse(data, nullptr, false);
    // parsed.end() also stands for "not found" when the text is no object, so one comparison
    // covers broken JSON, a list and an object without a type. These give 0, and so does a type
    // written as a string, as in {"type":"301"}.
    const auto found = parsed.is_object() ? parsed.find("type") : parsed.end();
    return found != parsed.end() && found->is_number_integer() ? found->get<int>() : 0;
}

}  // namespace

// Splits a batch body into its request list and its token. The JSON is first taken as raw text
// between the two field names, because unescaped JSON may hold '&' and '=', where form decoding
// would split it. So batch=[{"relative_url":"me/friends?a=1&b=2"}]&access_token=T gives the whole
// list and T. When that text is no JSON array, for instance because it is percent-encoded, the
// body is decoded as a form instead.
std::optional<std::pair<nlohmann::json, std::string>> GraphRoutes::readBatch(const std::string& body) {
    constexpr std::string_view kBatch = "batch=";
    constexpr std::string_view kToken = "&access_token=";
    // The last occurrence is used, so the same text inside the JSON is not mistaken for the token
    // field.
    const auto tokenAt = body.rfind(kToken);
    // Searching backwards from position 0 can only match at the start, which makes this a "starts
    // with" test. A body with the token first falls through to the form decoding.
    if (body.rfind(kBatch, 0) == 0 && tokenAt != std::string::npos) {
        auto requests =
            nlohmann::json::parse(body.substr(kBatch.size(), tokenAt - kBatch.size()), nullptr, false);
        if (requests.is_array()) {
            return std::pair{std::move(requests), body.substr(tokenAt + kToken.size())};
        }
    }
    std::string batchText;
    std::string token;
    for (const auto& [key, value] : engine::decodeForm(body)) {
        if (key == "batch") {
            batchText = value;
        } else if (key == "access_token") {
            token = value;
        }
    }
    auto requests = nlohmann::json::parse(batchText, nullptr, false);
    // A body without a batch field ends here too, as empty text does not parse. A missing token is
    // not refused here; it is returned empty and left to authorise.
    if (!requests.is_array()) {
        return std::nullopt;
    }
    return std::pair{std::move(requests), token};
}

void GraphRoutes::install(httplib::Server& server) {
    server.Post(R"(/graph/v2\.2/?)",
                [this](const auto& request, auto& response) { batch(request, response); });
    server.Delete(R"(/graph/v2\.2/me/permissions/?)",
                  [this](const auto& request, auto& response) { revokePermissions(request, response); });
    server.Get("/graph/me/apprequests",
               [this](const auto& request, auto& response) { appRequests(request, response); });
    server.Get(R"(/graph/me/?)", [this](const auto& request, auto& response) { me(request, response); });
    server.Get(R"(/graph/([A-Za-z0-9_]+)/picture)", [](const httplib::Request& request,
                                                       httplib::Response& response) {
        const auto size = [&](const char* name) {
            // A missing size counts as 50, and the result is kept within 1 to 400: "1000" becomes
            // 400, and "abc", which atoi reads as 0, becomes 1.
            const int value = request.has_param(name) ? std::atoi(request.get_param_value(name).c_str()) : 50;
            return std::clamp(value, 1, 400);
        };
        response.set_content(profilePicture(request.matches[1], size("width"), size("height")), "image/png");
    });
    // The id pattern allows neither slash nor dot, so it cannot take over the permissions path
    // above, whatever the order of installing.
    server.Delete(R"(/graph/([A-Za-z0-9_]+))",
                  [this](const auto& request, auto& response) { deleteObject(request, response); });
    server.Post("/graph/dev/login",
                [this](const auto& request, auto& response) { logIn(request, response); });
    server.Get("/graph/dev/users", [](const httplib::Request&, httplib::Response& response) {
        nlohmann::json users = nlohmann::json::array();
        for (const auto& user : SocialGraph::cast()) {
            users.push_back({{"id", user.id}, {"first_name", user.firstName}, {"last_name", user.lastName}});
        }
        replyJson(response, nlohmann::json{{"data", users}}.dump());
    });
    server.Post("/graph/dev/apprequests",
                [this](const auto& request, auto& response) { sendRequest(request, response); });
}

// Handlers call this before their own withGame block, not inside it, because it enters withGame
// itself. On an empty result the response is already filled in and must be left alone.
std::optional<std::string> GraphRoutes::authorise(const std::string& token, httplib::Response& response) {
    std::optional<std::string> user;
    game_.withGame([&](GameContext& context) { user = context.graph.userForToken(token); });
    if (!user) {
        replyJson(response, graphError("Invalid OAuth access token.", 190).dump(), 400);
    }
    return user;
}

void GraphRoutes::batch(const httplib::Request& request, httplib::Response& response) {
    const auto parsed = readBatch(request.body);
    if (!parsed) {
        replyJson(response, graphError("The batch parameter must be a JSON array.", 100).dump(), 400);
        return;
    }
    const auto user = authorise(parsed->second, response);
    if (!user) {
        return;
    }
    nlohmann::json results = nlohmann::json::array();
    // Each item adds one result, in the order sent, so the client can pair them by position. An
    // unknown path fails only its own entry, not the batch.
    for (const auto& item : parsed->first) {
        const std::string url = item.is_object() ? item.value("relative_url", "") : "";
        // The query is dropped, so "me/friends?limit=5" is matched as "me/friends" and the limit
        // has no effect. Without a '?' find returns npos and substr keeps the whole text.
        const std::string path = url.substr(0, url.find('?'));
        if (path == "me/friends") {
            // The body is JSON dumped into a string, so a client parses the outer list first and
            // then each body.
            results.push_back({{"code", 200}, {"body", people(SocialGraph::friendsOf(*user)).dump()}});
        } else if (path == "me/invitable_friends") {
            results.push_back(
                {{"code", 200}, {"body", people(SocialGraph::invitableFriendsOf(*user)).dump()}});
        } else {
            results.push_back({{"code", 404}, {"body", graphError("Unknown path " + path, 803).dump()}});
        }
    }
    replyJson(response, results.dump());
}

void GraphRoutes::appRequests(const httplib::Request& request, httplib::Response& response) {
    const auto user = authorise(request.get_param_value("access_token"), response);
    if (!user) {
        return;
    }
    nlohmann::json data = nlohmann::json::array();
    game_.withGame([&](GameContext& context) {
        for (const auto& item : context.graph.pendingRequestsFor(*user)) {
            data.push_back({{"id", item.id},
                            {"data", nlohmann::json{{"type", item.type}}.dump()},
                            {"from", {{"id", item.senderId}, {"name", fullName(item.senderId)}}},
                            {"to", {{"id", item.recipientId}, {"name", fullName(item.recipientId)}}},
                            {"message", item.message},
                            {"created_time", isoTime(item.createdAt)}});
        }
    });
    replyJson(response, nlohmann::json{{"data", data}}.dump());
}

void GraphRoutes::deleteObject(const httplib::Request& request, httplib::Response& response) {
    const auto user = authorise(request.get_param_value("access_token"), response);
    if (!user) {
        return;
    }
    bool deleted = false;
    game_.withGame(
        [&](GameContext& context) { deleted = context.graph.deleteRequest(request.matches[1], *user); });
    if (!deleted) {
        replyJson(response, graphError("Unsupported delete request.", 100).dump(), 400);
        return;
    }
    replyJson(response, nlohmann::json{{"success", true}}.dump());
}

void GraphRoutes::revokePermissions(const httplib::Request& request, httplib::Response& response) {
    const auto user = authorise(request.get_param_value("access_token"), response);
    if (!user) {
        return;
    }
    // Revoking goes by user id, so it is not limited to the token that came with this call.
    game_.withGame([&](GameContext& context) { context.graph.revokeTokens(*user); });
    replyJson(response, nlohmann::json{{"success", true}}.dump());
}

void GraphRoutes::me(const httplib::Request& request, httplib::Response& response) {
    const auto user = authorise(request.get_param_value("access_token"), response);
    if (!user) {
        return;
    }
    const SocialUser* person = SocialGraph::user(*user);
    replyJson(response, nlohmann::json{{"id", person->id},
                                       {"name", person->firstName + " " + person->lastName},
                                       {"first_name", person->firstName},
                                       {"last_name", person->lastName}}
                            .dump());
}

void GraphRoutes::logIn(const httplib::Request& request, httplib::Response& response) {
    const std::string userId = formValue(request, "user");
    std::optional<std::string> token;
    // The user id alone is enough to ask for a token, and an id that gets none is answered with a
    // 400.
    game_.withGame([&](GameContext& context) { token = context.graph.logIn(userId); });
    if (!token) {
        replyJson(response, graphError("No test user " + userId, 100).dump(), 400);
        return;
    }
    replyJson(
        response,
        nlohmann::json{{"access_token", *token}, {"user_id", userId}, {"name", fullName(userId)}}.dump());
}

void GraphRoutes::sendRequest(const httplib::Request& request, httplib::Response& response) {
    const auto user = authorise(formValue(request, "access_token"), response);
    if (!user) {
        return;
    }
    const int type = requestType(formValue(request, "type"), formValue(request, "data"));
    std::vector<std::string> recipients;
    std::stringstream list(formValue(request, "to"));
    for (std::string id; std::getline(list, id, ',');) {
        // Empty entries are skipped, so "a,,b," gives a and b. An empty list is not refused, and
        // the reply then still carries a request id.
        if (!id.empty()) {
            recipients.push_back(id);
        }
    }
    std::string requestId;
    game_.withGame([&](GameContext& context) {
        // One id covers the whole send. With id R and recipients a and b, the stored requests are
        // R_a and R_b, and the reply returns R with the recipient list, from which the client can
        // rebuild those ids.
        requestId = context.graph.newRequestId();
        context.graph.createRequests(requestId, type, *user, recipients, formValue(request, "message"));
    });
    replyJson(response, nlohmann::json{{"request", requestId}, {"to", recipients}}.dump());
}

}  // namespace devserver
