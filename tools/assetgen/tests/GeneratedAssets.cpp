#include "GeneratedAssets.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>

namespace assetgen::testing {

DecodedPng decodePng(const unsigned char* bytes, size_t size) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        return {};
    }
    DecodedPng out{w, h, std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(pixels);
    return out;
}

DecodedPng decodePng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    return decodePng(bytes.data(), bytes.size());
}

std::vector<PackedPicture> packedPictures(const std::string& set) {
    std::vector<PackedPicture> out;
    const std::filesystem::path folder = appDir() / "spritesheets" / set;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        pugi::xml_document doc;
        if (!doc.load_file(entry.path().c_str())) {
            continue;
        }
        const std::string image = doc.child("TextureAtlas").attribute("imagePath").as_string();
        for (const pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
            out.push_back({sub.attribute("name").as_string(), image, sub.attribute("x").as_int(),
                           sub.attribute("y").as_int(), sub.attribute("width").as_int(),
                           sub.attribute("height").as_int()});
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder / "unpacked")) {
        const DecodedPng png = decodePng(entry.path());
        out.push_back({entry.path().stem().string(), "unpacked/" + entry.path().filename().string(), 0, 0,
                       png.width, png.height});
    }
    return out;
}

}  // namespace assetgen::testing
