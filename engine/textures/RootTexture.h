#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/SdlHandles.h"
#include "engine/runtime/Lifetime.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/Texture.h"

namespace engine {

// A whole picture on the GPU. `scale` is pixels per point: 2 for the high-definition set, so a
// 200-pixel picture lays out 100 points wide.
class RootTexture final : public Texture {
public:
    // Throw ImageDecodeError for a picture that cannot be read and std::runtime_error when the
    // GPU refuses it; a scale that is not positive is std::invalid_argument.
    static std::shared_ptr<RootTexture> create(SDL_Renderer* renderer, const DecodedImage& image,
                                               float scale = 1.0f);
    static std::shared_ptr<RootTexture> fromFile(SDL_Renderer* renderer, const std::string& path,
                                                 float scale = 1.0f);
    static std::shared_ptr<RootTexture> fromBytes(SDL_Renderer* renderer, std::span<const std::uint8_t> bytes,
                                                  float scale = 1.0f);

    // `rendererLifetime` (RendererLifetimes::of the renderer that made the texture) keeps a texture
    // that outlives its renderer from freeing itself a second time.
    RootTexture(SdlTexturePtr texture, int pixelWidth, int pixelHeight, float scale,
                OwnerToken rendererLifetime = {});
    ~RootTexture() override;
    RootTexture(const RootTexture&) = delete;
    RootTexture& operator=(const RootTexture&) = delete;

    float width() const override { return static_cast<float>(pixelWidth_) / scale_; }
    float height() const override { return static_cast<float>(pixelHeight_) / scale_; }
    SDL_Texture* nativeTexture() const override { return texture_.get(); }

    float scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

private:
    SdlTexturePtr texture_;
    OwnerToken rendererLifetime_;
    bool boundToRenderer_;
    int pixelWidth_;
    int pixelHeight_;
    float scale_;
};

}  // namespace engine
