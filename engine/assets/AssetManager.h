#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetDecoding.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/BackgroundWorker.h"
#include "engine/audio/SoundChannel.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Lifetime.h"

namespace engine {

class Sound;
class Texture;
class TextureAtlas;

// Loads a queue of pictures, atlases, bitmap fonts and sounds (from folders, files or
// addresses) and holds them by name.
//
// Loading takes one entry at a time, the most recently queued first. Files are read and decoded
// on a worker thread (files ahead of their turn already, so a packaged set streams in without a
// frame per file); addresses are fetched when their turn comes; pictures go to the GPU on the game
// thread. Atlas and font descriptions wait until every file is in, then each atlas is built from
// its picture and each font gets its page pictures and is registered. The progress handler
// hears 1 - (entries left / entries queued) after each entry, shares of the next step while a
// fetch runs, and 1 exactly once, last, when everything is built. A file that cannot be used is
// logged and left out; loading always goes on to 1.
//
// Every completion is bound to the loader: after `purge`, or once the loader is gone, nothing
// that was under way lands in it or calls back.
class AssetManager {
public:
    using ProgressHandler = std::function<void(double ratio)>;

    static constexpr std::string_view SUPPORTED_EXTENSIONS[] = {"png", "jpg", "jpeg", "atf",
                                                                "mp3", "xml", "fnt"};

    struct Options {
        float textureScale = 1.0f;  // pixels per point of every texture made; 2 for a high-definition set
        bool verbose = false;       // logs every step, not only the problems
        std::string logPrefix = "AssetManager";
        // When set, each fetch asks for its address followed by "?v=" and a fresh value from here,
        // so no cache on the way can answer for the server.
        std::function<double()> cacheBuster;
    };

    // Where fetched files are kept once they have decoded, under their name and the kind's
    // extension (pictures as PNG). It belongs to the entries queued while it is set.
    struct CacheTarget {
        std::filesystem::path folder;
        bool overwrite = false;  // replace copies that exist already
    };

    explicit AssetManager(AssetServices services);
    AssetManager(AssetServices services, Options options);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // A folder queues every file below it with a supported extension (in any letter case), hidden
    // files and folders left out; a file is queued when its extension is supported. Missing and
    // unsupported files are logged and skipped. Returns how many entries were queued.
    std::size_t enqueue(const std::filesystem::path& fileOrFolder);
    // Queues an address to fetch; false (logged) when no name can be taken from it.
    bool enqueueUrl(const std::string& url);
    // A sound under a name of the caller's choosing, whatever its address or file is called. A
    // fetched one is kept as `keptAs` (a relative path) below the cache target's folder; none
    // keeps it nowhere.
    void enqueueSoundUrl(const std::string& url, std::string name, std::optional<std::string> keptAs);
    void enqueueSoundFile(const std::filesystem::path& file, std::string name);
    void setCacheTarget(std::optional<CacheTarget> target) { cacheTarget_ = std::move(target); }
    std::size_t queuedCount() const { return queue_.size(); }

    // Loads what is queued now; entries queued while it runs wait for the next call. Refused
    // (false, logged, nothing reported) without a renderer or while a load is running.
    bool loadQueue(ProgressHandler onProgress = {});
    bool isLoading() const { return load_ != nullptr; }
    // Whether any loader of the process has a load running: what a run on virtual time waits
    // for, since files decode in real time.
    static bool anyLoading();

    // A loose picture of that name, else the first atlas (in the order built) that has it.
    std::shared_ptr<Texture> texture(std::string_view name) const;
    // The names of loose pictures and atlas pictures that start with the prefix, letter case
    // ignored and numbers counted as numbers ("sheen2" before "sheen10"), each name once.
    std::vector<std::string> textureNames(std::string_view prefix = "") const;
    std::vector<std::shared_ptr<Texture>> textures(std::string_view prefix = "") const;
    std::shared_ptr<TextureAtlas> atlas(std::string_view name) const;
    std::shared_ptr<Sound> sound(std::string_view name) const;
    std::vector<std::string> soundNames(std::string_view prefix = "") const;
    // Plays the sound of that name; none when there is no such sound or no free channel.
    std::optional<SoundChannel> playSound(std::string_view name, double startSeconds = 0, int loops = 0,
                                          double volume = 1) const;

    // Each refuses (false, logged "Duplicate ... name: ") a name its table holds already.
    bool addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    bool addAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    bool addSound(const std::string& name, std::shared_ptr<Sound> sound);
    void removeTexture(std::string_view name);
    void removeAtlas(std::string_view name);
    void removeSound(std::string_view name);

    // Forgets everything: the queue, the load under way (nothing of it lands or reports any
    // more) and every picture, atlas and sound held. Fonts already registered stay registered.
    void purge();

    float textureScale() const { return options_.textureScale; }
    void setTextureScale(float scale) { options_.textureScale = scale; }
    bool verbose() const { return options_.verbose; }
    void setVerbose(bool verbose) { options_.verbose = verbose; }

private:
    struct Entry {
        std::uint64_t serial = 0;
        std::string name;
        std::string source;  // a file path or an address
        bool isFile = false;
        AssetKind kind = AssetKind::Picture;
        std::optional<CacheTarget> cache;
        std::optional<std::string> keptAs;  // below the cache folder; none: the name and the kind's extension
    };
    struct Load;

    void queue(std::string name, std::string source, bool isFile);
    void enqueueFolder(const std::filesystem::path& folder, std::size_t& count);
    void enqueueFile(const std::filesystem::path& file, std::size_t& count);

    void loadNext();
    void scheduleNext();
    void fetch(const Entry& entry);
    void decode(const Entry& entry, std::string bytes);
    void decoded(std::uint64_t serial, std::shared_ptr<DecodedAsset> asset);
    void finish(const Entry& entry, DecodedAsset& asset);
    // After an entry: reports the step, or completes the load after the last one. True while the
    // same load goes on (the handler may have purged the loader or let it go).
    bool stepDone();
    void complete();
    bool report(double ratio);
    void buildDescriptions();
    void buildAtlas(const TextureAtlasDescription& description);
    void buildFont(const std::shared_ptr<BitmapFont>& font);

    void trace(std::string_view message) const;
    void problem(std::string_view message) const;

    AssetServices services_;
    Options options_;
    std::optional<CacheTarget> cacheTarget_;
    std::vector<Entry> queue_;
    std::uint64_t nextSerial_ = 1;
    std::unique_ptr<Load> load_;

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::vector<std::pair<std::string, std::shared_ptr<TextureAtlas>>> atlases_;
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds_;

    Lifetime lifetime_;
    BackgroundWorker worker_{BackgroundWorker::defaultThreadCount()};
};

}  // namespace engine
