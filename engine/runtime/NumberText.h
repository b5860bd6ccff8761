#pragma once

#include <optional>
#include <string_view>

namespace engine {

// A decimal number that fills the whole text ("12", "-3.5", "1e2", surrounding blanks allowed),
// or none. Outside files (atlases, particle configs, fonts) are read through this so that "12px"
// or "" is an error instead of silently becoming 0.
std::optional<double> parseNumberText(std::string_view text);

}  // namespace engine
