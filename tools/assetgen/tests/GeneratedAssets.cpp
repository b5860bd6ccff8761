/*
 * Reads the packaged files back from disk so that the tests can check what was really written.
 * Atlas descriptions go through the engine's parser and PNG files through stb_image, and the list
 * of a set's pictures is built from both. Nothing is cached, so each call reads its files again.
 */
#include "GeneratedAssets.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>

namespace assetgen::testing {

DecodedPng decodePng(const unsigned char* bytes, size_t size) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is w * h * 4
    // bytes even for a grey or RGB picture.
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        return {};
    }
    DecodedPng out{w, h, std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
    // The pixels belong to stb_image and must be released by it, which can happen only after the
    // vector has copied them.
    stbi_image_free(pixels);
    return out;
}

DecodedPng decodePng(const std::filesystem::path& path) {
    // A file that cannot be opened yields no bytes and so ends as a picture of width 0, not as an
    // exception.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    return decodePng(bytes.data(), bytes.size());
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::TextureAtlasDescription readAtlas(const std::filesystem::path& path) {
    return engine::parseTextureAtlasXml(readText(path));
}

// A name that occurs twice is listed twice, which lets callers count repeats. The order follows
// the directory and is unspecified, so callers should look pictures up by name.
std::vector<PackedPicture> packedPictures(const std::string& set) {
    std::vector<PackedPicture> out;
    const std::filesystem::path folder = appDir() / "spritesheets" / set;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const engine::TextureAtlasDescription atlas = readAtlas(entry.path());
        for (const engine::SubTextureDescription& sub : atlas.subTextures) {
            out.push_back({sub.name, atlas.imagePath, static_cast<int>(sub.region.x),
                           static_cast<int>(sub.region.y), static_cast<int>(sub.region.width),
                           static_cast<int>(sub.region.height)});
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "unpacked")) {
        const DecodedPng png = decodePng(entry.path());
        // The file is given relative to the folder of the set, as it is for atlases, so callers
        // can join the two in the same way.
        out.push_back({entry.path().stem().string(), "unpacked/" + entry.path().filename().string(), 0, 0,
                       png.width, png.height});
    }
    return out;
}

}  // namespace assetgen::testing
