#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Writes only when the bytes differ from what is there, so unchanged outputs keep their times and nothing
// that depends on them rebuilds. Creates missing folders. Throws when the file cannot be written.
void writeIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void writeIfChanged(const std::filesystem::path& path, const std::string& text);

std::vector<uint8_t> readBytes(const std::filesystem::path& path);

}  // namespace assetgen
