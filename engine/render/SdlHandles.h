#pragma once

#include <memory>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// Owning handles for SDL objects: each is released with SDL's own destroy call.
struct SdlDeleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Surface* surface) const;
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// Throws std::runtime_error with "<what>: <SDL's last error>".
[[noreturn]] void throwSdlError(std::string_view what);

// Holds SDL subsystems initialised for as long as it lives (SDL counts nested initialisations).
class SdlSubsystems {
public:
    explicit SdlSubsystems(unsigned int flags);
    ~SdlSubsystems();
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;

private:
    unsigned int flags_;
};

}  // namespace engine
