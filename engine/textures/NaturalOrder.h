#pragma once

#include <string_view>

namespace engine {

// Orders names with their runs of digits compared as numbers, so that animation frames come out
// as "sheen2" before "sheen10".
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace engine
