#include "common/QuillmoorAssetManager.h"

#include "Assets.h"
#include "GameConstants.h"
#include "SlotMachineSingleton.h"
#include "common/GameServices.h"
#include "engine/assets/AssetManager.h"
#include "engine/net/Url.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"

namespace {

constexpr std::string_view LOG_PREFIX = "QuillmoorAssetManager";

float textureScaleFor(double scaleFactor) {
    return static_cast<float>(scaleFactor > 0 ? scaleFactor : GameServices::contentScaleFactor());
}

// The folder of a machine's kept files; none without a storage folder or for no machine.
std::optional<std::filesystem::path> machineFolder(std::int64_t machineId) {
    if (machineId <= 0 || GameServices::storageFolder().empty()) {
        return std::nullopt;
    }
    return engine::safeJoin(GameServices::storageFolder(), std::to_string(machineId));
}

}  // namespace

QuillmoorAssetManager::QuillmoorAssetManager(double scaleFactor, bool useMipMaps) : useMipMaps_(useMipMaps) {
    engine::AssetManager::Options options;
    options.textureScale = textureScaleFor(scaleFactor);
    options.logPrefix = std::string(LOG_PREFIX);
    loader_ = std::make_unique<engine::AssetManager>(GameServices::assets(), std::move(options));
}

QuillmoorAssetManager::~QuillmoorAssetManager() = default;

void QuillmoorAssetManager::enqueueFile(const std::filesystem::path& fileOrFolder) {
    loader_->setCacheTarget(std::nullopt);
    loader_->enqueue(fileOrFolder);
}

void QuillmoorAssetManager::enqueueAddress(const std::string& address) {
    // Taken now, not when the file arrives: a file that comes after the player left the machine
    // must not land in the folder of the next one.
    const auto folder = machineFolder(SlotMachineSingleton::getInstance().machineId);
    loader_->setCacheTarget(
        folder ? std::optional(engine::AssetManager::CacheTarget{*folder, !GameConstants::USE_CACHED_ASSETS})
               : std::nullopt);
    loader_->enqueueUrl(address);
}

void QuillmoorAssetManager::enqueue(const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        enqueueAddress(address);
    }
}

bool QuillmoorAssetManager::enqueueMachineAssets(std::int64_t machineId,
                                                 const std::vector<std::string>& soundFiles) {
    struct MachineFile {
        std::string serverPath;  // below the machine's folder on the content server, encoded
        std::string storedName;  // in the machine's folder of the storage folder
        bool showsProgress;
    };
    std::vector<MachineFile> files = {{"spritesheet-hd.png", "spritesheet-hd.png", false},
                                      {"spritesheet-hd.xml", "spritesheet-hd.xml", true},
                                      {"puzzle-hd.png", "puzzle-hd.png", true}};
    for (const std::string& sound : soundFiles) {
        if (!engine::isPlainName(sound)) {
            engine::Log::warning(LOG_PREFIX,
                                 "Skipping the sound file '" + sound + "': not a plain file name");
            continue;
        }
        files.push_back({"sounds/" + engine::percentEncode(sound), sound, true});
    }
    const auto folder = machineFolder(machineId);
    const std::string machineRoot = engine::joinUrl(GameConstants::STATIC_ROOT(), std::to_string(machineId));
    bool fetchesShownFiles = false;
    for (const auto& file : files) {
        const auto stored = folder ? engine::safeJoin(*folder, file.storedName) : std::nullopt;
        if (stored && GameConstants::USE_CACHED_ASSETS && engine::FileSystem::isFile(*stored)) {
            loader_->setCacheTarget(std::nullopt);
            loader_->enqueue(*stored);
            continue;
        }
        loader_->setCacheTarget(folder ? std::optional(engine::AssetManager::CacheTarget{
                                             *folder, !GameConstants::USE_CACHED_ASSETS})
                                       : std::nullopt);
        loader_->enqueueUrl(engine::joinUrl(machineRoot, file.serverPath));
        fetchesShownFiles = fetchesShownFiles || file.showsProgress;
    }
    return fetchesShownFiles;
}

void QuillmoorAssetManager::loadQueue(std::function<void(double ratio)> onProgress) {
    loader_->loadQueue(std::move(onProgress));
}

std::shared_ptr<engine::Texture> QuillmoorAssetManager::getTexture(std::string_view name) const {
    if (auto own = loader_->texture(name)) {
        return own;
    }
    return Assets::GetTexture(name);
}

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

void QuillmoorAssetManager::purge() {
    loader_->purge();
}

bool QuillmoorAssetManager::verbose() const {
    return loader_->verbose();
}

void QuillmoorAssetManager::setVerbose(bool verbose) {
    loader_->setVerbose(verbose);
}

double QuillmoorAssetManager::scaleFactor() const {
    return loader_->textureScale();
}

void QuillmoorAssetManager::setScaleFactor(double scaleFactor) {
    loader_->setTextureScale(textureScaleFor(scaleFactor));
}
