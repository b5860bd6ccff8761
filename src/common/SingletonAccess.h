#pragma once

#include <stdexcept>
#include <string_view>

// Every singleton of the game takes a lock object in its constructor that only its own source file
// can hand out; anything else is refused with this error, so a stray second instance fails loudly
// instead of silently splitting the game's state in two.
class InvalidSingletonAccess : public std::logic_error {
public:
    static constexpr std::string_view MESSAGE = "Invalid Singleton access.  Use Model.instance.";

    InvalidSingletonAccess() : std::logic_error(std::string(MESSAGE)) {}
};

// The lock types are private and defined only in their class's source file, so outside code can
// pass nothing but a null pointer; that is refused here.
template <typename Lock>
void requireSingletonLock(const Lock* lock) {
    if (lock == nullptr) {
        throw InvalidSingletonAccess();
    }
}
