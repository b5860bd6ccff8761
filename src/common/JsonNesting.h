#pragma once

#include <cstddef>
#include <string_view>

// How deeply a JSON text nests its lists and objects, found in one pass over the bytes (brackets
// inside strings do not count) and without building anything, so that a reply can be refused
// for its depth before the parser sees it. Malformed text gets a number too; the parser refuses
// it afterwards.
class JsonNesting {
public:
    // The greatest number of lists and objects open at once.
    static std::size_t deepest(std::string_view text);
};
