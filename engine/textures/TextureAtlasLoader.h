#pragma once

#include <filesystem>
#include <memory>

#include "engine/textures/TextureAtlas.h"

struct SDL_Renderer;

namespace engine {

// An atlas from its description file and the picture the description names, which must lie in
// or below the description's folder (a downloaded description cannot point elsewhere). Throws
// AtlasFormatError for an unreadable or broken description or a picture path that leaves the
// folder, ImageDecodeError for a picture that cannot be read.
std::shared_ptr<TextureAtlas> loadTextureAtlas(SDL_Renderer* renderer,
                                               const std::filesystem::path& descriptionPath, float scale);

}  // namespace engine
