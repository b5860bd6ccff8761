#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Manifest.h"
#include "engine/textures/TextureAtlasDescription.h"

namespace assetgen::testing {

inline std::filesystem::path appDir() {
    return VANTORRA_APP_DIR;
}
inline std::filesystem::path assetsDir() {
    return std::filesystem::path(VANTORRA_SOURCE_DIR) / "assets";
}
inline std::filesystem::path contentDir() {
    return std::filesystem::path(VANTORRA_CONTENT_DIR) / "ios-tessolin";
}
inline std::filesystem::path machineListPath() {
    return std::filesystem::path(VANTORRA_SOURCE_DIR) / "tools" / "devserver" / "machines.json";
}
std::string readText(const std::filesystem::path& path);
// An atlas description read with the engine's own parser (throws engine::AtlasFormatError).
engine::TextureAtlasDescription readAtlas(const std::filesystem::path& path);

inline const Manifest& manifest() {
    static const Manifest loaded = Manifest::load((assetsDir() / "manifest.json").string());
    return loaded;
}

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};
// Decodes a PNG file or bytes; width 0 when it is no PNG.
DecodedPng decodePng(const std::filesystem::path& path);
DecodedPng decodePng(const unsigned char* bytes, size_t size);

// One sub-picture or loose picture of a packaged set, in pixels.
struct PackedPicture {
    std::string name;
    std::string file;  // the atlas or loose picture it lies in
    int x = 0, y = 0, width = 0, height = 0;
};
// Every picture of spritesheets/<set>: atlas regions and loose pictures.
std::vector<PackedPicture> packedPictures(const std::string& set);

}  // namespace assetgen::testing
