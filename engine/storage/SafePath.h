#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Joins a relative path that came from outside (a server, the social network, a file list) onto a
// folder, or refuses it: absolute paths, "." and ".." components, empty components (leading,
// trailing or doubled slashes), NUL and other control bytes, backslashes, and anything else that
// could land outside the folder. Only '/' separates components.
std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& folder, std::string_view relative);

// True for a single component that safeJoin accepts (no '/'): a machine id, a sound file name.
bool isPlainName(std::string_view name);

}  // namespace engine
