/*
 * Reads the typed text in one pass, past blanks, sign and base prefix, gathering the digits as a
 * 64-bit magnitude and applying the sign at the end.
 */
#include "CheckMachineAssets/MachineIdText.h"

#include <limits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Starting value at base makes an unknown character fail the last test; 'a' gives 10, a digit in
// base 16 and -1 in base 10.
int digitValue(char c, int base) {
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

}  // namespace

std::optional<std::int32_t> MachineIdText::read(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    // One past the largest magnitude, so the most negative id still fits.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at], base);
        if (digit < 0) {
            break;
        }
        anyDigit = true;
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps the 64-bit product from overflowing however long the text
        // is.
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    if (!anyDigit) {
        return kNoNumber;
    }
    // The magnitude 2147483648 exists as an id with a minus sign but not without one.
    if (!negative && magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
