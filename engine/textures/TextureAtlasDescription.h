#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An area of an atlas picture, in the picture's pixels.
struct AtlasRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const AtlasRect&) const = default;
};

struct SubTextureDescription {
    std::string name;
    // Where the (possibly trimmed) picture lies in the atlas.
    AtlasRect region;
    // For a trimmed picture: the untrimmed picture's box relative to the region, so frame.x is
    // usually zero or negative (the trimmed-off margin on the left).
    std::optional<AtlasRect> frame;

    bool operator==(const SubTextureDescription&) const = default;
};

// What an atlas XML file says, independent of any GPU: the tools read it as well as the game.
struct TextureAtlasDescription {
    std::string imagePath;
    std::vector<SubTextureDescription> subTextures;
};

class AtlasFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `<TextureAtlas imagePath="..."><SubTexture name x y width height
// [frameX frameY frameWidth frameHeight]/>...</TextureAtlas>`. Throws AtlasFormatError naming
// the problem (malformed XML, wrong root, a missing or non-numeric attribute, a negative size).
TextureAtlasDescription parseTextureAtlasXml(std::string_view xml);

}  // namespace engine
