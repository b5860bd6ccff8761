#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// A value of a LocalObject key. Null is a stored value of its own: a key written with null reads
// back as null, which is told apart from a key that was never written (an empty optional).
using LocalValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;

}  // namespace engine
