#include "engine/textures/RootTexture.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {

RootTexture::RootTexture(SdlTexturePtr texture, int pixelWidth, int pixelHeight, float scale)
    : texture_(std::move(texture)), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale) {
    if (!(scale_ > 0.0f)) {
        throw std::invalid_argument("a texture scale must be positive, not " + std::to_string(scale_));
    }
}

std::shared_ptr<RootTexture> RootTexture::create(SDL_Renderer* renderer, const DecodedImage& image,
                                                 float scale) {
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(renderer, image.surface()));
    if (!texture) {
        throwSdlError("cannot upload a picture of " + std::to_string(image.width()) + " x " +
                      std::to_string(image.height()) + " pixels");
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return std::make_shared<RootTexture>(std::move(texture), image.width(), image.height(), scale);
}

std::shared_ptr<RootTexture> RootTexture::fromFile(SDL_Renderer* renderer, const std::string& path,
                                                   float scale) {
    return create(renderer, DecodedImage::fromFile(path), scale);
}

std::shared_ptr<RootTexture> RootTexture::fromBytes(SDL_Renderer* renderer,
                                                    std::span<const std::uint8_t> bytes, float scale) {
    return create(renderer, DecodedImage::fromBytes(bytes), scale);
}

}  // namespace engine
