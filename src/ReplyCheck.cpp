#include "ReplyCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "GameConstants.h"
#include "ProtocolSignature.h"
#include "ReplyReader.h"
#include "common/ErrorCodes.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view LOG_PREFIX = "Database";
constexpr std::string_view HIDDEN = "<hidden>";
// Deeper replies are refused before they are built: nothing the server sends nests this far,
// and the signature and log texts walk the tree recursively.
constexpr int MAX_REPLY_DEPTH = 64;

bool isSecretKey(const std::string& key) {
    return key == "s" || key == "oauth_token" || key == "access_token";
}

void hideSecretKeys(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [key, child] : value.items()) {
            if (isSecretKey(key)) {
                child = HIDDEN;
            } else {
                hideSecretKeys(child);
            }
        }
    } else if (value.is_array()) {
        for (auto& child : value) {
            hideSecretKeys(child);
        }
    }
}

void hideAll(std::string& text, const std::string& secret) {
    if (secret.empty()) {
        return;
    }
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + HIDDEN.size())) {
        text.replace(at, secret.size(), HIDDEN);
    }
}

ReplyCheck::Outcome parse(const std::string& body) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        tooDeep = tooDeep || depth > MAX_REPLY_DEPTH;
        return !tooDeep;
    };
    try {
        auto reply = nlohmann::json::parse(body, limitDepth);
        if (tooDeep) {
            return {{}, DatabaseError{ErrorCodes::JSON_PARSE_ERROR, "JSON nested too deeply"}};
        }
        return {std::move(reply), std::nullopt};
    } catch (const nlohmann::json::exception& error) {
        return {{}, DatabaseError{ErrorCodes::JSON_PARSE_ERROR, error.what()}};
    }
}

}  // namespace

ReplyCheck::Outcome ReplyCheck::check(const std::string& command, const std::string& body,
                                      const std::vector<std::string>& secrets) {
    auto outcome = parse(body);
    if (outcome.error) {
        engine::Log::debug(LOG_PREFIX, "Error parsing JSON, command: " + command);
        return outcome;
    }
    const ReplyReader reader(outcome.reply);
    if (reader.integer("error") == 1) {
        engine::Log::debug(LOG_PREFIX, "CONNECTION ERROR: " + forLog(outcome.reply, secrets));
        const auto code = std::clamp<std::int64_t>(reader.integer("code"), std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max());
        outcome.error = DatabaseError{static_cast<int>(code), reader.textOrNone("message").value_or("")};
        return outcome;
    }
    if (!ProtocolSignature::replyMatches(outcome.reply, GameConstants::RECEIVING_SALT())) {
        engine::Log::debug(LOG_PREFIX, "reply signature mismatch, command: " + command);
        outcome.error = DatabaseError{ErrorCodes::GENERAL_ERROR, "reply signature mismatch"};
    }
    return outcome;
}

std::string ReplyCheck::forLog(nlohmann::json reply, const std::vector<std::string>& secrets) {
    hideSecretKeys(reply);
    std::string text = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (const auto& secret : secrets) {
        hideAll(text, secret);
    }
    return text;
}
