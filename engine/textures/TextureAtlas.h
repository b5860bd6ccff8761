#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlasDescription.h"

namespace engine {

// Named parts of one atlas picture. The description's pixel values are divided by the picture's
// scale, so the pictures of a high-definition atlas lay out in the same points as standard ones.
class TextureAtlas {
public:
    // Throws AtlasFormatError when a region reaches outside the picture.
    TextureAtlas(std::shared_ptr<const RootTexture> texture, const TextureAtlasDescription& description);

    const std::shared_ptr<const RootTexture>& atlasTexture() const { return texture_; }

    // Null when the atlas has no picture of that name.
    std::shared_ptr<Texture> texture(std::string_view name) const;
    // The names that start with the prefix, numbers in them counted as numbers ("a2" before "a10").
    std::vector<std::string> names(std::string_view prefix = "") const;
    // The pictures of those names, in that order (the frames of an animation).
    std::vector<std::shared_ptr<Texture>> textures(std::string_view prefix) const;

private:
    std::shared_ptr<const RootTexture> texture_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> subTextures_;
};

}  // namespace engine
