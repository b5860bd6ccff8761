#pragma once

#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8 into code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
