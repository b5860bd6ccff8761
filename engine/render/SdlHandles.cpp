/*
 * Releases each SDL object with the call for its type, turns SDL's last error into an exception,
 * and pairs the start of subsystems with their shutdown.
 */
#include "engine/render/SdlHandles.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace engine {

void SdlDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void SdlDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}
void SdlDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}
void SdlDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

void throwSdlError(std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

SdlSubsystems::SdlSubsystems(unsigned int flags) : flags_(flags) {
    // Throwing here keeps the destructor from running, so a failed start is not followed by a
    // quit.
    if (SDL_InitSubSystem(flags) != 0) {
        throwSdlError("cannot start SDL");
    }
}

SdlSubsystems::~SdlSubsystems() {
    SDL_QuitSubSystem(flags_);
}

}  // namespace engine
