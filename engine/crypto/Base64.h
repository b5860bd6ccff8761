#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The standard base64 alphabet with "=" padding (RFC 4648, section 4), over the bytes as given.
std::string base64Encode(std::string_view bytes);
// None for a text outside the alphabet or of a length that padding cannot explain.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine
