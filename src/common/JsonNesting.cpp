/*
 * Measures how deeply arrays and objects nest in one pass, without parsing or recursion; brackets
 * inside strings do not count, so {"a":[1,"[["]} gives 2.
 */
#include "common/JsonNesting.h"

#include <algorithm>

std::size_t JsonNesting::deepest(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                deepest = std::max(deepest, ++depth);
                break;
            case ']':
            case '}':
                // A stray closing bracket stays at 0, where the unsigned depth would otherwise
                // wrap round.
                depth = depth > 0 ? depth - 1 : 0;
                break;
            default:
                break;
        }
    }
    return deepest;
}
