/*
 * Derives an asset's name and its extension from a path or address by plain text scanning, without
 * touching the file system; both look only at the last path component, with the query removed
 * first so that slashes inside it do not count.
 */
#include "engine/assets/AssetName.h"

#include <cctype>

namespace engine {
namespace {

std::string_view lastComponent(std::string_view address) {
    const std::size_t separator = address.find_last_of("/\\");
    return separator == std::string_view::npos ? address : address.substr(separator + 1);
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ' ' || c == '-';
}

}  // namespace

std::optional<std::string> assetNameFrom(std::string_view address) {
    std::string text;
    text.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        // Near the end the slice is shorter than three characters and simply fails to match.
        if (address.substr(i, 3) == "%20") {
            text.push_back(' ');
            i += 2;
        } else {
            text.push_back(address[i]);
        }
    }
    const std::string_view component = lastComponent(std::string_view(text).substr(0, text.find('?')));
    std::size_t length = 0;
    // A dot ends the name too: "win.v2.mp3" gives "win".
    while (length < component.size() && isNameCharacter(component[length])) {
        ++length;
    }
    if (length == 0) {
        return std::nullopt;
    }
    return std::string(component.substr(0, length));
}

std::string assetExtension(std::string_view address) {
    const std::size_t query = address.find_first_of("?#");
    const std::string_view component = lastComponent(address.substr(0, query));
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    // A trailing dot leaves an empty extension.
    std::string extension(component.substr(dot + 1));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

}  // namespace engine
