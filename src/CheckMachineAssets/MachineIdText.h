#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The machine id a developer typed into the asset checker's field: the whole number at the start
// of the text (leading white space and a sign allowed, "0x" for hexadecimal digits), read up to
// the first character that is not a digit. Text that does not start with a number means machine
// 1; a number beyond a 32-bit signed integer is refused rather than wrapped.
class MachineIdText {
public:
    MachineIdText() = delete;

    static constexpr std::int32_t kNoNumber = 1;

    static std::optional<std::int32_t> read(std::string_view text);
};
