#pragma once

#include <memory>

#include "engine/runtime/Lifetime.h"

struct SDL_Renderer;

namespace engine {

// Which SDL renderers still exist. A renderer frees its textures when it is destroyed, so a
// texture that outlives its renderer (a picture kept in a static cache past the window) must
// not free itself again.
class RendererLifetimes {
public:
    // Registers a renderer for as long as `anchor` lives.
    static void add(SDL_Renderer* renderer, const std::shared_ptr<const void>& anchor);
    static void remove(SDL_Renderer* renderer);
    // An expired token once the renderer is gone; an empty one for a renderer never registered.
    static OwnerToken of(SDL_Renderer* renderer);
};

}  // namespace engine
