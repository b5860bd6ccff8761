/*
 * Decides for each queued file whether it comes from disk or from the server, and leaves decoding,
 * holding and playing to the one `engine::AssetManager` it owns. The cache target is a setting of
 * that loader rather than part of an enqueue call, so the download paths set it immediately before
 * they queue. Machine files pass through a `MachinePlace`, worked out once per call, which answers
 * both where a kept copy would be and where a download goes. Queuing only collects work;
 * `loadQueue` starts it. The lookups, additions and removals pass straight through, except that
 * `getTexture` falls back to the packaged pictures.
 */
#include "common/QuillmoorAssetManager.h"

#include "Assets.h"
#include "GameConstants.h"
#include "common/GameServices.h"
#include "common/MachineSoundFile.h"
#include "engine/assets/AssetManager.h"
#include "engine/net/Url.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"

namespace {

constexpr std::string_view LOG_PREFIX = "QuillmoorAssetManager";

// Shared by the constructor and `setScaleFactor`, so both read 0 or less the same way: the default
// of -1 becomes the stage's content scale factor, while 2 stays 2.
float textureScaleFor(double scaleFactor) {
    return static_cast<float>(scaleFactor > 0 ? scaleFactor : GameServices::contentScaleFactor());
}

// The folder of a machine's kept files; none without a storage folder or for no machine.
std::optional<std::filesystem::path> machineFolder(std::int64_t machineId) {
    // Ids of real machines are positive. Without this check 0, which stands for no machine, would
    // get a folder named "0" of its own.
    if (machineId <= 0 || GameServices::storageFolder().empty()) {
        return std::nullopt;
    }
    return engine::safeJoin(GameServices::storageFolder(), std::to_string(machineId));
}

}  // namespace

// The scale is resolved to a fixed number here, so a later change of the stage's content scale
// factor does not reach this loader until `setScaleFactor` is called.
QuillmoorAssetManager::QuillmoorAssetManager(double scaleFactor, bool useMipMaps, OpenMachineId openMachineId)
    : useMipMaps_(useMipMaps), openMachineId_(std::move(openMachineId)) {
    engine::AssetManager::Options options;
    options.textureScale = textureScaleFor(scaleFactor);
    options.logPrefix = std::string(LOG_PREFIX);
    loader_ = std::make_unique<engine::AssetManager>(GameServices::assets(), std::move(options));
}

// Defined here because the header only forward-declares `engine::AssetManager`, and destroying the
// `unique_ptr` needs the complete type.
QuillmoorAssetManager::~QuillmoorAssetManager() = default;

void QuillmoorAssetManager::enqueueFile(const std::filesystem::path& fileOrFolder) {
    // Clears the target that an earlier address may have left on the loader; a file that is
    // already local needs no second copy.
    loader_->setCacheTarget(std::nullopt);
    loader_->enqueue(fileOrFolder);
}

void QuillmoorAssetManager::enqueueAddress(const std::string& address) {
    // Taken now, not when the file arrives: a file that comes after the player left the machine
    // must not land in the folder of the next one.
    const auto folder = machineFolder(openMachineId_ ? openMachineId_() : 0);
    // Without a callback the id counts as 0, `machineFolder` gives none, and the address is still
    // fetched but not kept.
    loader_->setCacheTarget(
        folder ? std::optional(engine::AssetManager::CacheTarget{*folder, !GameConstants::USE_CACHED_ASSETS})
               : std::nullopt);
    loader_->enqueueUrl(address);
}

// Each address asks for the open machine again and gets its own cache target; the order of the
// list is the order of queuing.
void QuillmoorAssetManager::enqueue(const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        enqueueAddress(address);
    }
}

// Where one machine's files come from and go to.
struct QuillmoorAssetManager::MachinePlace {
    std::optional<std::filesystem::path> folder;
    std::string serverRoot;
    // Set exactly when `folder` is. Without it the files are still fetched, only not kept.
    std::optional<engine::AssetManager::CacheTarget> cacheTarget;

    // The copy kept under that name, when there is one and kept copies are in use.
    std::optional<std::filesystem::path> keptCopy(const std::string& keptName) const {
        // With cached assets switched off a kept file is passed over even if it exists, so the
        // caller fetches it again.
        if (!folder || !GameConstants::USE_CACHED_ASSETS) {
            return std::nullopt;
        }
        // The join can give none, so `kept` is tested before it is dereferenced.
        auto kept = engine::safeJoin(*folder, keptName);
        return kept && engine::FileSystem::isFile(*kept) ? kept : std::nullopt;
    }
};

// Works from the id passed in and not from `openMachineId_`, so the files go to the right folder
// whichever machine counts as open at the time.
bool QuillmoorAssetManager::enqueueMachineAssets(std::int64_t machineId,
                                                 const std::vector<std::string>& soundFiles) {
    MachinePlace place;
    place.folder = machineFolder(machineId);
    place.serverRoot = engine::joinUrl(GameConstants::STATIC_ROOT(), std::to_string(machineId));
    if (place.folder) {
        place.cacheTarget =
            engine::AssetManager::CacheTarget{*place.folder, !GameConstants::USE_CACHED_ASSETS};
    }
    bool fetchesShownFiles = false;
    // The atlas picture alone is fetched without the bar: the description after it shows it.
    enqueueMachineFile(place, "spritesheet-hd.png");
    // The call has to stand to the left of `||`. The other way round, the first fetched file would
    // make the flag true and short-circuit the later calls, and those files would never be queued.
    fetchesShownFiles = enqueueMachineFile(place, "spritesheet-hd.xml") || fetchesShownFiles;
    fetchesShownFiles = enqueueMachineFile(place, "puzzle-hd.png") || fetchesShownFiles;
    for (const std::string& name : soundFiles) {
        fetchesShownFiles = enqueueMachineSound(place, name) || fetchesShownFiles;
    }
    return fetchesShownFiles;
}

bool QuillmoorAssetManager::enqueueMachineFile(const MachinePlace& place, const std::string& file) {
    if (const auto kept = place.keptCopy(file)) {
        loader_->setCacheTarget(std::nullopt);
        loader_->enqueue(*kept);
        return false;
    }
    loader_->setCacheTarget(place.cacheTarget);
    loader_->enqueueUrl(engine::joinUrl(place.serverRoot, file));
    return true;
}

bool QuillmoorAssetManager::enqueueMachineSound(const MachinePlace& place, const std::string& name) {
    // For example, "Spin.mp3" is played as "Spin" and kept as "%53pin%2emp3.mp3": the capital and
    // the dot are escaped, and the extension is added after that.
    const auto sound = MachineSoundFile::fromServerName(name);
    if (!sound) {
        engine::Log::warning(LOG_PREFIX, "Skipping the sound file '" + name + "': not a plain file name");
        // Only this sound is dropped; the caller goes on with the rest, and false keeps it from
        // counting as a fetch.
        return false;
    }
    // A sound without a kept name cannot have been stored, so the lookup is skipped and it is
    // fetched on every visit.
    if (const auto kept = sound->keptName() ? place.keptCopy(*sound->keptName()) : std::nullopt) {
        // The play name is passed along because the file on disk carries the escaped name, which
        // nobody asks for.
        loader_->enqueueSoundFile(*kept, sound->soundName());
        return false;
    }
    if (!sound->keptName()) {
        engine::Log::warning(LOG_PREFIX, "Not keeping the sound file '" + name + "': its name is too long");
    }
    loader_->setCacheTarget(place.cacheTarget);
    loader_->enqueueSoundUrl(engine::joinUrl(place.serverRoot, sound->serverPath()), sound->soundName(),
                             sound->keptName());
    return true;
}

void QuillmoorAssetManager::loadQueue(std::function<void(double ratio)> onProgress,
                                      std::function<void()> onRefused) {
    // The loader's call comes first in the condition so that it runs even without `onRefused`; in
    // that case a refusal goes unreported.
    if (loader_->loadQueue(std::move(onProgress)) || !onRefused) {
        return;
    }
    // Whoever waits for the 1 that will never come hears of it instead.
    GameServices::juggler().delayedCall(lifetime_.token(), 0.0, std::move(onRefused));
}

bool QuillmoorAssetManager::isLoading() const {
    return loader_->isLoading();
}

std::shared_ptr<engine::Texture> QuillmoorAssetManager::getTexture(std::string_view name) const {
    if (auto own = loader_->texture(name)) {
        return own;
    }
    return Assets::GetTexture(name);
}

// Looks only among this loader's own pictures. A name that `getTexture` finds in the packaged set
// can therefore be absent here and in `getTextureNames`.
std::vector<std::shared_ptr<engine::Texture>> QuillmoorAssetManager::getTextures(
    std::string_view prefix) const {
    return loader_->textures(prefix);
}

std::vector<std::string> QuillmoorAssetManager::getTextureNames(std::string_view prefix) const {
    return loader_->textureNames(prefix);
}

std::shared_ptr<engine::TextureAtlas> QuillmoorAssetManager::getTextureAtlas(std::string_view name) const {
    return loader_->atlas(name);
}

std::shared_ptr<engine::Sound> QuillmoorAssetManager::getSound(std::string_view name) const {
    return loader_->sound(name);
}

std::vector<std::string> QuillmoorAssetManager::getSoundNames(std::string_view prefix) const {
    return loader_->soundNames(prefix);
}

std::optional<engine::SoundChannel> QuillmoorAssetManager::playSound(std::string_view name, double startTime,
                                                                     int loops, double volume) const {
    return loader_->playSound(name, startTime, loops, volume);
}

bool QuillmoorAssetManager::addTexture(const std::string& name, std::shared_ptr<engine::Texture> texture) {
    return loader_->addTexture(name, std::move(texture));
}

bool QuillmoorAssetManager::addTextureAtlas(const std::string& name,
                                            std::shared_ptr<engine::TextureAtlas> atlas) {
    return loader_->addAtlas(name, std::move(atlas));
}

bool QuillmoorAssetManager::addSound(const std::string& name, std::shared_ptr<engine::Sound> sound) {
    return loader_->addSound(name, std::move(sound));
}

void QuillmoorAssetManager::removeTexture(std::string_view name) {
    loader_->removeTexture(name);
}

void QuillmoorAssetManager::removeTextureAtlas(std::string_view name) {
    loader_->removeAtlas(name);
}

void QuillmoorAssetManager::removeSound(std::string_view name) {
    loader_->removeSound(name);
}

// Leaves `lifetime_` alone, so a refusal notice already scheduled by `loadQueue` still runs after
// a purge.
void QuillmoorAssetManager::purge() {
    loader_->purge();
}

bool QuillmoorAssetManager::verbose() const {
    return loader_->verbose();
}

void QuillmoorAssetManager::setVerbose(bool verbose) {
    loader_->setVerbose(verbose);
}

// Gives the resolved scale: a loader built with -1 reports the stage's factor, not -1.
double QuillmoorAssetManager::scaleFactor() const {
    return loader_->textureScale();
}

void QuillmoorAssetManager::setScaleFactor(double scaleFactor) {
    loader_->setTextureScale(textureScaleFor(scaleFactor));
}
