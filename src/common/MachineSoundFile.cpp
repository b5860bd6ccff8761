#include "common/MachineSoundFile.h"

#include <utility>

#include "engine/net/Url.h"
#include "engine/storage/SafePath.h"

namespace {

bool standsForItself(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Every byte either stands for itself or is escaped, and '%' only starts an escape, so the text
// reads back to exactly one name; no upper-case letter, no dot and no byte past ASCII is left for
// a file system to fold, hide or normalise.
std::string escaped(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(name.size() * 3);
    for (const char c : name) {
        if (standsForItself(c)) {
            text.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            text.push_back('%');
            text.push_back(kHex[byte >> 4]);
            text.push_back(kHex[byte & 0x0F]);
        }
    }
    return text;
}

std::optional<std::string> keptNameOf(std::string_view serverName) {
    const std::string text = escaped(serverName);
    if (text.size() > MachineSoundFile::kLongestKeptName) {
        return std::nullopt;
    }
    std::string kept;
    for (std::size_t at = 0; at < text.size(); at += MachineSoundFile::kComponentBytes) {
        if (at > 0) {
            kept.push_back('/');
        }
        kept.append(text, at, MachineSoundFile::kComponentBytes);
    }
    // The extension tells the loader a kept file is a sound when it reads it back.
    return kept + ".mp3";
}

}  // namespace

std::optional<MachineSoundFile> MachineSoundFile::fromServerName(std::string serverName) {
    if (!engine::isPlainName(serverName)) {
        return std::nullopt;
    }
    return MachineSoundFile(std::move(serverName));
}

std::string MachineSoundFile::soundNameOf(std::string serverName) {
    if (const auto at = serverName.find(".mp3"); at != std::string::npos) {
        serverName.erase(at, 4);
    }
    return serverName;
}

MachineSoundFile::MachineSoundFile(std::string serverName)
    : serverName_(std::move(serverName)),
      soundName_(soundNameOf(serverName_)),
      keptName_(keptNameOf(serverName_)) {}

std::string MachineSoundFile::serverPath() const {
    return "sounds/" + engine::percentEncode(serverName_);
}
