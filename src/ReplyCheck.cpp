/*
 * Turns the raw text of a server reply into parsed JSON or an error. The body is first measured as
 * plain text, then parsed, then tested for a server refusal and last for its signature, and the
 * first failure ends the run. Log text is made in two passes, which blank the values under secret
 * keys and then the caller's own secret strings.
 */
#include "ReplyCheck.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "GameConstants.h"
#include "ProtocolSignature.h"
#include "ReplyReader.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/JsonNesting.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view LOG_PREFIX = "Database";

// Walks the tree in place. A value under a secret key is replaced whole, so an object or list
// there vanishes with all it holds and needs no further walk.
void hideSecretKeys(nlohmann::json& value) {
    if (value.is_object()) {
        for (auto& [key, child] : value.items()) {
            if (ReplyCheck::isSecretKey(key)) {
                child = engine::Log::HIDDEN;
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

// Why a body is refused before it is parsed (its size, its depth), or none. The reason names
// numbers only: the body itself may carry anything.
std::optional<std::string> refusedUnparsed(const std::string& body) {
    const auto limit =
        GameServices::settings().integer("MAX_REPLY_BYTES", ReplyCheck::DEFAULT_MAX_REPLY_BYTES);
    // A negative setting switches the size test off; 0 refuses every body but an empty one.
    if (limit >= 0 && body.size() > static_cast<std::uint64_t>(limit)) {
        return "a reply of " + std::to_string(body.size()) + " bytes is over the limit of " +
               std::to_string(limit);
    }
    if (JsonNesting::deepest(body) > ReplyCheck::MAX_REPLY_DEPTH) {
        return "JSON nested deeper than " + std::to_string(ReplyCheck::MAX_REPLY_DEPTH);
    }
    return std::nullopt;
}

ReplyCheck::Outcome parse(const std::string& command, const std::string& body) {
    if (auto reason = refusedUnparsed(body)) {
        engine::Log::debug(LOG_PREFIX, "Error parsing JSON, command: " + command + ": " + *reason);
        return {{}, DatabaseError{ErrorCodes::JSON_PARSE_ERROR, std::move(*reason)}};
    }
    try {
        return {nlohmann::json::parse(body), std::nullopt};
    } catch (const nlohmann::json::exception& error) {
        // The exception's message can quote part of the body, so it goes into the error and this
        // line names only the command.
        engine::Log::debug(LOG_PREFIX, "Error parsing JSON, command: " + command);
        return {{}, DatabaseError{ErrorCodes::JSON_PARSE_ERROR, error.what()}};
    }
}

}  // namespace

bool ReplyCheck::isSecretKey(const std::string& key) {
    std::string lowered(key);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::string_view kSecretParts[] = {"secret",  "token",  "salt",      "password",
                                                        "api_key", "apikey", "signature", "receipt"};
    // `s` must match the whole key, since as a part it would also hide keys such as
    // `bonus_seconds_remaining`. The other words match anywhere: `OAuth_Token` is lowered and
    // caught by `token`.
    return lowered == "s" ||
           std::any_of(std::begin(kSecretParts), std::end(kSecretParts),
                       [&](std::string_view part) { return lowered.find(part) != std::string::npos; });
}

ReplyCheck::Outcome ReplyCheck::check(const std::string& command, const std::string& body,
                                      const std::vector<std::string>& secrets) {
    auto outcome = parse(command, body);
    if (outcome.error) {
        return outcome;
    }
    const ReplyReader reader(outcome.reply);
    // The integer reading takes 1, "1" and 1.5 alike, while true reads as 0. The test comes before
    // the signature so that a refusal keeps the server's own code and message.
    if (reader.integer("error") == 1) {
        engine::Log::debug(LOG_PREFIX, "CONNECTION ERROR: " + forLog(outcome.reply, secrets));
        outcome.error =
            DatabaseError{reader.integer<int>("code"), reader.textOrNone("message").value_or(""), true};
        return outcome;
    }
    if (!ProtocolSignature::replyMatches(outcome.reply, GameConstants::RECEIVING_SALT())) {
        engine::Log::debug(LOG_PREFIX, "reply signature mismatch, command: " + command);
        outcome.error = DatabaseError{ErrorCodes::GENERAL_ERROR, "reply signature mismatch"};
    }
    return outcome;
}

// Takes the reply by value, so blanking the keys leaves the caller's tree as it was. Bytes that
// are not valid UTF-8 are replaced, because the default handler would throw.
std::string ReplyCheck::forLog(nlohmann::json reply, const std::vector<std::string>& secrets) {
    hideSecretKeys(reply);
    return engine::Log::hideTexts(reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                  secrets);
}
