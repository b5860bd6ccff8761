/*
 * Turns a relative name into a path below a folder, refusing it unless each part between slashes
 * passes isPlainName.
 */
#include "engine/storage/SafePath.h"

namespace engine {

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the control
        // character test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& folder,
                                              std::string_view relative) {
    if (relative.empty()) {
        return std::nullopt;
    }
    std::filesystem::path joined = folder;
    std::size_t start = 0;
    // The `<=` gives a trailing slash one more round: "a/" has size 2 and start becomes 2, so the
    // empty last part is seen and refused. A leading or doubled slash fails the same way.
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? relative.size() : slash;
        const std::string_view component = relative.substr(start, end - start);
        if (!isPlainName(component)) {
            return std::nullopt;
        }
        joined /= std::filesystem::path(std::string(component));
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return joined;
}

}  // namespace engine
