/*
 * Checks and percent-encodes the path one segment at a time, and joins the result to the content
 * root once the last segment has passed.
 */
#include "CheckMachineAssets/ContentAddress.h"

#include "GameConstants.h"
#include "engine/net/Url.h"

namespace {

bool isSafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") {
        return false;
    }
    for (const char c : segment) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
        // count as below 0x20 and be refused.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> ContentAddress::of(std::string_view path) {
    std::string encoded;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? end : end - start);
        if (!isSafeSegment(segment)) {
            return std::nullopt;
        }
        encoded += (encoded.empty() ? "" : "/") + engine::percentEncode(segment);
        // The end is tested after the check, so "2/" is refused for its empty last segment.
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return engine::joinUrl(GameConstants::STATIC_ROOT(), encoded);
}
