#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundChannel.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class AssetManager;
class Sound;
class Texture;
class TextureAtlas;
}  // namespace engine

// The machine-asset checker's loader: fetches a queue of addresses (atlas pictures and
// descriptions, pictures, sounds) as the content server holds them right now. Every request
// carries a fresh "?v=" value so no cache on the way answers for the server; nothing is read from
// or written to the storage folder, and a name it does not hold gives nothing (no packaged
// fallback). Owned by the asset list, which purges and disposes it when it closes.
class AssetManagerNoCache {
public:
    using ProgressHandler = std::function<void(double ratio)>;

    // A scale factor of 0 or less means the stage's content scale factor.
    explicit AssetManagerNoCache(double scaleFactor = -1);
    ~AssetManagerNoCache();
    AssetManagerNoCache(const AssetManagerNoCache&) = delete;
    AssetManagerNoCache& operator=(const AssetManagerNoCache&) = delete;

    // The name an address goes by: "%20" as blanks, the last path component without its
    // extension or query. None when the address has no usable name.
    static std::optional<std::string> getName(std::string_view address);

    // Queues the addresses in order; one without a usable name is logged and left out.
    void enqueue(const std::vector<std::string>& addresses);
    // The most recently queued file loads first. The handler hears 0 at once, shares while a
    // file downloads, and 1 exactly once, last, also when files failed or the queue was empty.
    void loadQueue(ProgressHandler onProgress);

    std::shared_ptr<engine::Texture> getTexture(std::string_view name) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = "") const;
    std::shared_ptr<engine::TextureAtlas> getTextureAtlas(std::string_view name) const;
    std::shared_ptr<engine::Sound> getSound(std::string_view name) const;
    std::optional<engine::SoundChannel> playSound(std::string_view name) const;

    // Lets go of every texture, atlas and sound and of the queue; a load under way lands nowhere.
    void purge();
    // The closing owner's last call after `purge`: whatever is still held goes too, so each
    // texture is released exactly once whichever of the two runs first.
    void dispose();

    double scaleFactor() const;
    void setVerbose(bool verbose);

private:
    std::unique_ptr<engine::AssetManager> loader_;
    engine::Lifetime lifetime_;
};
