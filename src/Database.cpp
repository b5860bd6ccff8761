#include "Database.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "ReplyReader.h"
#include "common/ErrorCodes.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view LOG_PREFIX = "Database";
constexpr double RANDOM_LIMIT = 10000.0;
// Deeper replies are refused before they are built: nothing the server sends nests this far,
// and the signature and log texts walk the tree recursively.
constexpr std::size_t MAX_REPLY_DEPTH = 64;

struct DatabaseState {
    Database::Services services;
    engine::Lifetime requests;
    std::mt19937_64 random{std::random_device{}()};
};

DatabaseState& state() {
    static DatabaseState instance;
    return instance;
}

double drawRandom() {
    auto& s = state();
    if (s.services.drawRandom) {
        return s.services.drawRandom();
    }
    std::uniform_real_distribution<double> distribution(0.0, RANDOM_LIMIT);
    const double draw = distribution(s.random);
    // The distribution may round up to its end; the server expects draws below it.
    return draw < RANDOM_LIMIT ? draw : std::nextafter(RANDOM_LIMIT, 0.0);
}

std::string storedText(std::string_view key) {
    const auto& s = state().services;
    if (!s.readStored) {
        return {};
    }
    return s.readStored(key).value_or(std::string());
}

void setField(ProtocolSignature::TextFields& fields, std::string name, std::string value) {
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    fields.emplace_back(std::move(name), std::move(value));
}

// The secrets a request carries, so no log line about its reply can repeat them.
struct RequestSecrets {
    std::string playerSecret;
    std::string accessToken;
};

bool isSecretKey(const std::string& key) {
    return key == "s" || key == "oauth_token" || key == "access_token";
}

void redactSecretKeys(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [key, child] : value.items()) {
            if (isSecretKey(key)) {
                child = "<hidden>";
            } else {
                redactSecretKeys(child);
            }
        }
    } else if (value.is_array()) {
        for (auto& child : value) {
            redactSecretKeys(child);
        }
    }
}

void eraseAll(std::string& text, const std::string& secret) {
    if (secret.empty()) {
        return;
    }
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
        text.replace(at, secret.size(), "<hidden>");
    }
}

std::string replyForLog(nlohmann::json reply, const RequestSecrets& secrets) {
    redactSecretKeys(reply);
    std::string text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    eraseAll(text, secrets.playerSecret);
    eraseAll(text, secrets.accessToken);
    return text;
}

struct ParsedReply {
    nlohmann::json value;
    std::optional<DatabaseError> error;
};

ParsedReply parseReply(const std::string& body) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (static_cast<std::size_t>(depth) > MAX_REPLY_DEPTH) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        auto value = nlohmann::json::parse(body, limitDepth);
        if (tooDeep) {
            return {{}, DatabaseError{ErrorCodes::JSON_PARSE_ERROR, "JSON nested too deeply"}};
        }
        return {std::move(value), std::nullopt};
    } catch (const nlohmann::json::exception& error) {
        return {{}, DatabaseError{ErrorCodes::JSON_PARSE_ERROR, error.what()}};
    }
}

void handleReply(const std::string& command, const std::string& body, const RequestSecrets& secrets,
                 const Database::ReplyHandler& onReply, const Database::ErrorHandler& onError) {
    auto parsed = parseReply(body);
    if (parsed.error) {
        engine::Log::debug(LOG_PREFIX, "Error parsing JSON, command: " + command);
        onError(*parsed.error);
        return;
    }
    const nlohmann::json& reply = parsed.value;
    const ReplyReader reader(reply);
    if (reader.integer("error") == 1) {
        engine::Log::debug(LOG_PREFIX, "CONNECTION ERROR: " + replyForLog(reply, secrets));
        const auto code = std::clamp<std::int64_t>(reader.integer("code"), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max());
        onError(DatabaseError{static_cast<int>(code), reader.textOrNone("message").value_or("")});
        return;
    }
    if (!ProtocolSignature::replyMatches(reply, state().services.receivingSalt)) {
        engine::Log::debug(LOG_PREFIX, "reply signature mismatch, command: " + command);
        onError(DatabaseError{ErrorCodes::GENERAL_ERROR, "reply signature mismatch"});
        return;
    }
    const auto* adNetwork = reader.find("ad_network");
    if (adNetwork && !adNetwork->is_null() && state().services.raiseEvent) {
        state().services.raiseEvent("DISPLAY_AD", nlohmann::json{{"ad", *adNetwork}});
    }
    onReply(reply);
}

std::string transportFailureText(const engine::HttpError& error) {
    std::string text = error.message;
    if (error.status != 0) {
        text = "HTTP " + std::to_string(error.status) + (text.empty() ? "" : " " + text);
    }
    return text;
}

}  // namespace

void Database::setServices(Services services) {
    auto& s = state();
    s.services = std::move(services);
    s.requests.invalidate();
}

const Database::Services& Database::services() {
    return state().services;
}

void Database::SendCommand(std::string_view command, const Fields& fields, ReplyHandler onReply,
                           ErrorHandler onError) {
    auto& s = state();
    const std::string commandName(command);
    ProtocolSignature::TextFields form = {
        {"uid", storedText("PLAYER_ID")},
        {"fbuid", storedText("FACEBOOK_USER_ID")},
        {"s", storedText("PLAYER_SECRET")},
        {"app_version", s.services.appVersion},
        {"platform", "android"},
        {"api", "104"},
        {"oauth_token", storedText("FBAccessTokenKey")},
        {"command", commandName},
    };
    for (const auto& [name, value] : fields) {
        // A picture's bytes travel by other roads; the server never reads them here.
        if (name == "byteArray") {
            continue;
        }
        setField(form, name, ProtocolText::of(value));
    }
    setField(form, "random1", ProtocolText::number(drawRandom()));
    setField(form, "random2", ProtocolText::number(drawRandom()));
    std::erase_if(form, [](const auto& field) { return field.first == "hash"; });
    setField(form, "hash", ProtocolSignature::sign(form, s.services.sendingSalt));

    if (!s.services.http) {
        engine::Log::error(LOG_PREFIX, "no HTTP client set; dropping " + commandName);
        return;
    }
    RequestSecrets secrets;
    for (const auto& [name, value] : form) {
        if (name == "s") {
            secrets.playerSecret = value;
        } else if (name == "oauth_token") {
            secrets.accessToken = value;
        }
    }
    const std::string endpoint = s.services.serverEndpoint ? s.services.serverEndpoint() : std::string();
    engine::Log::debug(LOG_PREFIX, "sending " + commandName);
    s.services.http->post(
        endpoint + commandName, engine::FormFields(form.begin(), form.end()), s.requests.token(),
        [commandName, secrets, onReply, onError](std::string body) {
            handleReply(commandName, body, secrets, onReply, onError);
        },
        [onError](const engine::HttpError& error) {
            engine::Log::debug(LOG_PREFIX, "load error: " + transportFailureText(error));
            onError(DatabaseError{ErrorCodes::CONNECTION, ""});
        });
}
