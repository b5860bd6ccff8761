#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace devserver {

// The shortest decimal text that reads back as the same 64-bit real, with no fraction for whole
// numbers and no exponent (104 gives "104", 0.1 gives "0.1").
std::string numberText(double value);

// The text a value contributes to a signature: texts unchanged, numbers by `numberText`, flags as
// "true"/"false", null as "null", lists as their elements joined with "," (null elements empty),
// objects as "[object Object]".
std::string textForm(const nlohmann::json& value);

}  // namespace devserver
