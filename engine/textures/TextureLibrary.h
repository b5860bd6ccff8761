#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"

namespace engine {

// The pictures of an asset set by name: its loose pictures first, then the pictures of its
// atlases in the order they were added.
class TextureLibrary {
public:
    // A second picture of the same name replaces the first.
    void addTexture(std::string name, std::shared_ptr<Texture> texture);
    void addAtlas(std::shared_ptr<const TextureAtlas> atlas);
    void clear();

    // Null when neither a loose picture nor any atlas has the name.
    std::shared_ptr<Texture> texture(std::string_view name) const;
    // Every picture whose name starts with the prefix, numbers counted as numbers, each name
    // once (a loose picture hides an atlas picture of the same name).
    std::vector<std::shared_ptr<Texture>> textures(std::string_view prefix) const;

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> loose_;
    std::vector<std::shared_ptr<const TextureAtlas>> atlases_;
};

}  // namespace engine
