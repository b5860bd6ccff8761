/*
 * Looks pictures up by name across loose textures and atlases. Both lookups follow one precedence,
 * because textures() only gathers names and leaves the choice of picture to texture().
 */
#include "engine/textures/TextureLibrary.h"

#include <algorithm>

#include "engine/textures/NaturalOrder.h"

namespace engine {

void TextureLibrary::addTexture(std::string name, std::shared_ptr<Texture> texture) {
    loose_.insert_or_assign(std::move(name), std::move(texture));
}

void TextureLibrary::addAtlas(std::shared_ptr<const TextureAtlas> atlas) {
    // Null atlases are dropped here, so the loops below can use each entry without a check.
    if (atlas) {
        atlases_.push_back(std::move(atlas));
    }
}

void TextureLibrary::clear() {
    loose_.clear();
    atlases_.clear();
}

std::shared_ptr<Texture> TextureLibrary::texture(std::string_view name) const {
    if (const auto found = loose_.find(name); found != loose_.end()) {
        return found->second;
    }
    // The first atlas added wins when several have the name.
    for (const auto& atlas : atlases_) {
        if (auto texture = atlas->texture(name)) {
            return texture;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Texture>> TextureLibrary::textures(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : loose_) {
        if (name.starts_with(prefix)) {
            names.push_back(name);
        }
    }
    for (const auto& atlas : atlases_) {
        for (std::string& name : atlas->names(prefix)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), naturalLess);
    // std::unique removes only neighbouring repeats, so the sort must come first. A "star" that is
    // both loose and in an atlas is left once.
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<std::shared_ptr<Texture>> result;
    for (const std::string& name : names) {
        // Resolving by name again makes the loose picture win over the atlas one.
        result.push_back(texture(name));
    }
    return result;
}

}  // namespace engine
