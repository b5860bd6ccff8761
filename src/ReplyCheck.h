#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DatabaseError.h"

// The checks every game-server reply body passes before anything of it is used, in order:
// it must be JSON (else the JSON reader's error), must not be a refusal (`error` 1 or "1": the
// server's `code` and `message`), and must carry the receiving salt's signature of its other
// top-level keys (else 1000). Each failure writes its debug line; the secrets that the request
// carried never reach one.
class ReplyCheck {
public:
    struct Outcome {
        nlohmann::json reply;  // the parsed reply, meaningful only without an error
        std::optional<DatabaseError> error;
    };

    static Outcome check(const std::string& command, const std::string& body,
                         const std::vector<std::string>& secrets);

    // The reply as JSON text for the log: values under secret keys and every given secret
    // text are hidden.
    static std::string forLog(nlohmann::json reply, const std::vector<std::string>& secrets);
};
