/*
 * Loads an atlas in a fixed order: read the description, parse it, resolve the picture's path,
 * then upload the picture and cut it up.
 */
#include "engine/textures/TextureAtlasLoader.h"

#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"

namespace engine {

std::shared_ptr<TextureAtlas> loadTextureAtlas(SDL_Renderer* renderer,
                                               const std::filesystem::path& descriptionPath, float scale) {
    std::string error;
    const auto text = FileSystem::read(descriptionPath, &error);
    if (!text) {
        throw AtlasFormatError("cannot read the atlas description " + descriptionPath.string() + ": " +
                               error);
    }
    const TextureAtlasDescription description = parseTextureAtlasXml(*text);
    // The path comes from the description's text, so it is joined to the description's folder and
    // refused when it would leave it.
    const auto picturePath = safeJoin(descriptionPath.parent_path(), description.imagePath);
    if (!picturePath) {
        throw AtlasFormatError("the atlas description " + descriptionPath.string() + " names the picture \"" +
                               description.imagePath + "\" outside its folder");
    }
    // Decoding and upload come last, so a malformed description fails before that work is done.
    return std::make_shared<TextureAtlas>(RootTexture::fromFile(renderer, picturePath->string(), scale),
                                          description);
}

}  // namespace engine
