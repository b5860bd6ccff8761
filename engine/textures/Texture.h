#pragma once

#include "engine/geom/Rectangle.h"

struct SDL_Texture;

namespace engine {

// A picture the display tree can show. Sizes are in points (pixels divided by the texture's
// scale), so a high-definition picture lays out like its standard twin.
class Texture {
public:
    virtual ~Texture() = default;

    // The picture's size as the game lays it out (for a trimmed atlas picture, its untrimmed size).
    virtual float width() const = 0;
    virtual float height() const = 0;

    // The part of (0, 0, width, height) the stored pixels cover: all of it unless an atlas trimmed
    // transparent margins away.
    virtual Rectangle contentArea() const { return {0.0f, 0.0f, width(), height()}; }
    // Where those pixels lie in the underlying picture, in coordinates from 0 to 1.
    virtual Rectangle texCoords() const { return {0.0f, 0.0f, 1.0f, 1.0f}; }

    // The GPU picture the pixels live in, shared by every sub-texture of an atlas. None for a
    // texture that only lays out (tests), which the renderer then skips.
    virtual SDL_Texture* nativeTexture() const { return nullptr; }
};

}  // namespace engine
