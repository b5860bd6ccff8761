#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), byte by byte
// of the UTF-8 text, so a value can never change the shape of a query or a form.
std::string percentEncode(std::string_view text);

// The application/x-www-form-urlencoded body of the fields, in their order.
std::string encodeForm(const FormFields& fields);

// Decodes percent escapes and, when `plusIsSpace`, '+' as a blank (form bodies).
// Malformed escapes are kept as they stand.
std::string percentDecode(std::string_view text, bool plusIsSpace = true);

// Parses a form body back into its fields (the reverse of encodeForm).
FormFields decodeForm(std::string_view body);

// Joins a base URL and a path with exactly one '/' between them.
std::string joinUrl(std::string_view base, std::string_view path);

}  // namespace engine
