#pragma once

#include "engine/net/Url.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace devserver {

// The text that a signature digests: "salt=" and the salt, then "&name=value" for every entry
// but "hash", sorted by name in byte order. Exposed so tests can compare it with hand-made texts.
std::string requestSignedText(const engine::FormFields& fields, std::string_view salt);
std::string replySignedText(const nlohmann::json& reply, std::string_view salt);

// Lower-case hex MD5 of the signed texts above.
std::string requestSignature(const engine::FormFields& fields, std::string_view salt);
std::string replySignature(const nlohmann::json& reply, std::string_view salt);

}  // namespace devserver
