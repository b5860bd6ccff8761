#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class AssetManager;
class Texture;
}  // namespace engine

// The packaged set: the sound effects, atlases, loose pictures and bitmap fonts that ship with
// the game, loaded once while the start-up screen shows its bar, then handed out by name for the
// whole run.
class Assets {
public:
    // Loads the application folder's "sounds" and, at a content scale factor of 1.5 or more,
    // "spritesheets/hd" at texture scale 2, else "spritesheets/sd" at scale 1. Only the first
    // call does anything; later calls never call their handler.
    static void init(std::function<void(double ratio)> onProgress);

    // The packaged picture of that name; else, for a name that holds neither "-hd" nor "font" (in
    // any letter case), the picture of that name followed by "-hd"; else null. The scale has no
    // effect: the set was chosen for the device at init. A test's installed pictures
    // (GameServices) answer instead of the set when there are any.
    static std::shared_ptr<engine::Texture> GetTexture(std::string_view name, double scale = 2);

    // The loader of the packaged set; null before the first init.
    static engine::AssetManager* manager();

    // Lets go of the packaged set and joins its decoding worker, so nothing of it reaches the
    // services it was loaded with any more (the way out, before those services go).
    static void release();
    // Forgets the packaged set, so that the next init loads again (tests).
    static void resetForTests() { release(); }
};
