#pragma once

#include <cstdint>
#include <filesystem>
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

// The loader of one open machine's own files: its atlas, its puzzle picture and its sounds, read
// from the storage folder or fetched from the content server. What it fetches is kept in the
// storage folder under the machine's id once it has decoded, so later visits read it locally.
// Pictures it does not hold come from the packaged set.
class QuillmoorAssetManager {
public:
    // The id of the machine open now (0 for none); what is fetched is kept under it.
    using OpenMachineId = std::function<std::int32_t()>;

    // A scale factor of 0 or less means the stage's content scale factor. The machine context
    // hands in how to read its open machine; without that nothing fetched is kept.
    explicit QuillmoorAssetManager(double scaleFactor = -1, bool useMipMaps = false,
                                   OpenMachineId openMachineId = nullptr);
    ~QuillmoorAssetManager();
    QuillmoorAssetManager(const QuillmoorAssetManager&) = delete;
    QuillmoorAssetManager& operator=(const QuillmoorAssetManager&) = delete;

    // A file or folder of the application or storage folder.
    void enqueueFile(const std::filesystem::path& fileOrFolder);
    // An address; what it fetches is kept under the open machine's id as it is now.
    void enqueueAddress(const std::string& address);
    void enqueue(const std::vector<std::string>& addresses);

    // Queues a machine's atlas picture and description, puzzle picture and sounds (file names as
    // the server gives them): each from the storage folder when it is kept there and cached
    // assets are in use, else from the content server. A sound goes by its name without the
    // first ".mp3" and is kept under the one name `MachineSoundFile` gives it; a sound file name
    // that is not a plain name is skipped with a log line. True when the description, the puzzle
    // or a sound is fetched, which is when the loading dialog shows its bar.
    bool enqueueMachineAssets(std::int64_t machineId, const std::vector<std::string>& soundFiles);

    // Reports 1 exactly once, last; nothing without a handler. A load the loader refuses (no
    // renderer yet, or a load still running) reports no progress at all: `onRefused` runs instead,
    // on the next frame, unless this loader is gone by then.
    void loadQueue(std::function<void(double ratio)> onProgress = {}, std::function<void()> onRefused = {});

    // Between loadQueue and its report of 1.
    bool isLoading() const;

    // Its own picture of that name, else one of its atlases', else the packaged one (or null).
    std::shared_ptr<engine::Texture> getTexture(std::string_view name) const;
    std::vector<std::shared_ptr<engine::Texture>> getTextures(std::string_view prefix = "") const;
    std::vector<std::string> getTextureNames(std::string_view prefix = "") const;
    std::shared_ptr<engine::TextureAtlas> getTextureAtlas(std::string_view name) const;
    std::shared_ptr<engine::Sound> getSound(std::string_view name) const;
    std::vector<std::string> getSoundNames(std::string_view prefix = "") const;
    std::optional<engine::SoundChannel> playSound(std::string_view name, double startTime = 0, int loops = 0,
                                                  double volume = 1) const;

    bool addTexture(const std::string& name, std::shared_ptr<engine::Texture> texture);
    bool addTextureAtlas(const std::string& name, std::shared_ptr<engine::TextureAtlas> atlas);
    bool addSound(const std::string& name, std::shared_ptr<engine::Sound> sound);
    void removeTexture(std::string_view name);
    void removeTextureAtlas(std::string_view name);
    void removeSound(std::string_view name);

    // Forgets the queue, every file under way (a late arrival lands nowhere) and everything held.
    void purge();

    bool verbose() const;
    void setVerbose(bool verbose);
    // Kept for callers that ask; this renderer makes no mipmaps.
    bool useMipMaps() const { return useMipMaps_; }
    void setUseMipMaps(bool useMipMaps) { useMipMaps_ = useMipMaps; }
    double scaleFactor() const;
    void setScaleFactor(double scaleFactor);

private:
    struct MachinePlace;
    // Each true when it fetches.
    bool enqueueMachineFile(const MachinePlace& place, const std::string& file);
    bool enqueueMachineSound(const MachinePlace& place, const std::string& name);

    std::unique_ptr<engine::AssetManager> loader_;
    bool useMipMaps_;
    OpenMachineId openMachineId_;
    engine::Lifetime lifetime_;
};
