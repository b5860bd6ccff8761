#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// The signature that guards both directions of the game-server protocol: the MD5, as 32
// lower-case hex digits, of "salt=" + salt followed by "&name=value" for every field in
// ascending order of character codes (no URL encoding). Requests sign with the sending salt,
// replies with the receiving salt; `hash` itself is never part of the text it signs.
class ProtocolSignature {
public:
    using TextFields = std::vector<std::pair<std::string, std::string>>;

    static std::string signedText(TextFields fields, std::string_view salt);
    static std::string sign(TextFields fields, std::string_view salt);

    // Whether the reply's own `hash` is the signature of its other top-level keys. A reply
    // without a text `hash`, or that is not an object, never matches.
    static bool replyMatches(const nlohmann::json& reply, std::string_view salt);
};
