/*
 * Uploads decoded pictures as SDL textures and owns them. fromFile and fromBytes decode and hand
 * over to create, which uploads and ties the texture to its renderer through a lifetime token. The
 * destructor asks that token whether the texture is still its own to free, because destroying an
 * SDL renderer also destroys its textures.
 */
#include "engine/textures/RootTexture.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/render/RendererLifetimes.h"

namespace engine {

// rendererLifetime_ is declared before boundToRenderer_, so the token is in place when the flag
// reads it. A token already expired here leaves the flag false, and the destructor then frees the
// texture as usual.
RootTexture::RootTexture(SdlTexturePtr texture, int pixelWidth, int pixelHeight, float scale,
                         OwnerToken rendererLifetime)
    : texture_(std::move(texture)),
      rendererLifetime_(std::move(rendererLifetime)),
      boundToRenderer_(!rendererLifetime_.expired()),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      scale_(scale) {
    // Written as a negation so that NaN is refused too; width() and height() divide by this value.
    if (!(scale_ > 0.0f)) {
        throw std::invalid_argument("a texture scale must be positive, not " + std::to_string(scale_));
    }
}

RootTexture::~RootTexture() {
    if (boundToRenderer_ && rendererLifetime_.expired()) {
        (void)texture_.release();  // already freed by its renderer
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
    return std::make_shared<RootTexture>(std::move(texture), image.width(), image.height(), scale,
                                         RendererLifetimes::of(renderer));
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
