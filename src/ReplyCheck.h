#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DatabaseError.h"

// The checks every game-server reply body passes before anything of it is used, in order:
// it must not be larger than the MAX_REPLY_BYTES setting nor nest deeper than any reply does
// (else the JSON reader's code, the body logged by its size only), must be JSON (else the JSON
// reader's error), must not be a refusal (`error` 1 or "1": the server's `code` and `message`),
// and must carry the receiving salt's signature of its other top-level keys (else 1000). Each
// failure writes its debug line; the secrets that the request carried never reach one.
class ReplyCheck {
public:
    struct Outcome {
        nlohmann::json reply;  // the parsed reply, meaningful only without an error
        std::optional<DatabaseError> error;
    };

    // Used when the settings do not name a limit: far above any real reply, far below what
    // would stall the game thread while it is parsed.
    static constexpr std::int64_t DEFAULT_MAX_REPLY_BYTES = 4 * 1024 * 1024;
    // Deeper replies are refused before they are parsed: nothing the server sends nests this
    // far, and the signature and log texts walk the tree recursively.
    static constexpr std::size_t MAX_REPLY_DEPTH = 64;

    static Outcome check(const std::string& command, const std::string& body,
                         const std::vector<std::string>& secrets);

    // The reply as JSON text for the log: values under secret keys at any depth and every given
    // secret text are hidden.
    static std::string forLog(nlohmann::json reply, const std::vector<std::string>& secrets);
    // Whether a reply key names a secret (the player secret `s`, tokens, salts, keys, signatures,
    // receipts, passwords), in any case.
    static bool isSecretKey(const std::string& key);
};
