#pragma once

struct SDL_Renderer;

namespace engine {

class AudioDevice;
class FontRegistry;
class HttpClient;
class MainQueue;

// What an asset loader stands on. Whoever builds a loader keeps these alive for as long as it
// lives (the application owns them for the whole run; a test owns its own).
struct AssetServices {
    SDL_Renderer* renderer = nullptr;    // pictures go to the GPU here; nothing loads without it
    const AudioDevice* audio = nullptr;  // sounds decode for it; without one every sound fails
    HttpClient* http = nullptr;          // addresses are fetched with it; without one they fail
    MainQueue* mainQueue = nullptr;      // decoded files come back to the game thread through it
    FontRegistry* fonts = nullptr;       // bitmap fonts are registered here (the shared one when null)
};

}  // namespace engine
