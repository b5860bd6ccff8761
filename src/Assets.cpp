/*
 * Holds the one asset manager for the packaged sounds and sprite sheets and finds textures in it.
 * init fills the slot and loads the set, and release empties it, after which init can load again.
 * While the slot is empty, manager() gives null, and so does GetTexture unless an override is set.
 */
#include "Assets.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "common/GameServices.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Log.h"

namespace {

std::unique_ptr<engine::AssetManager>& managerSlot() {
    static std::unique_ptr<engine::AssetManager> manager;
    return manager;
}

// Only the name's characters are lowered, so the searched word must stay in lower case; "BigFont"
// matches. The cast is needed because std::tolower is undefined for negative char values.
bool mentionsFont(std::string_view name) {
    static constexpr std::string_view font = "font";
    return std::search(name.begin(), name.end(), font.begin(), font.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != name.end();
}

}  // namespace

void Assets::init(std::function<void(double ratio)> onProgress) {
    auto& manager = managerSlot();
    // A repeated call does nothing, and does not report progress either.
    if (manager) {
        return;
    }
    const double contentScale = GameServices::contentScaleFactor();
    std::ostringstream factor;
    factor << contentScale;
    engine::Log::debug("CONTENT SCALE FACTOR: " + factor.str());
    // Decides both the folder and the texture scale, which must agree: a 200-pixel picture from
    // "hd" lays out 100 points wide at scale 2. A factor of exactly 1.5 already takes "hd".
    const bool highDefinition = contentScale >= 1.5;

    engine::AssetManager::Options options;
    options.textureScale = highDefinition ? 2.0f : 1.0f;
    options.logPrefix = "Assets";
    manager = std::make_unique<engine::AssetManager>(GameServices::assets(), std::move(options));
    const auto& folder = GameServices::applicationFolder();
    manager->enqueue(folder / "sounds");
    manager->enqueue(folder / "spritesheets" / (highDefinition ? "hd" : "sd"));
    if (!manager->loadQueue(onProgress) && onProgress) {
        // The start-up screen waits for 1: without a renderer it would wait forever for a set
        // that cannot load, so it goes on without pictures instead.
        engine::Log::error("Assets", "The packaged set cannot load; going on without it");
        onProgress(1.0);
    }
}

std::shared_ptr<engine::Texture> Assets::GetTexture(std::string_view name, double /*scale*/) {
    // Once set, the override answers every lookup, even with null; the manager is not asked.
    if (const auto& lookup = GameServices::packagedTextureOverride()) {
        return lookup(std::string(name));
    }
    const auto* manager = managerSlot().get();
    if (manager == nullptr) {
        return nullptr;
    }
    if (auto texture = manager->texture(name)) {
        return texture;
    }
    // Other names get a second try with the suffix, "button" as "button-hd". One that already
    // contains "-hd", or mentions a font, does not.
    if (name.find("-hd") != std::string_view::npos || mentionsFont(name)) {
        return nullptr;
    }
    return manager->texture(std::string(name) + "-hd");
}

engine::AssetManager* Assets::manager() {
    return managerSlot().get();
}

void Assets::release() {
    managerSlot().reset();
}
