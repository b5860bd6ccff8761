#include "CheckMachineAssets/AssetManagerNoCache.h"

#include "common/GameServices.h"
#include "engine/assets/AssetManager.h"
#include "engine/assets/AssetName.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainQueue.h"

namespace {

constexpr std::string_view LOG_PREFIX = "AssetManagerNoCache";
// The cache-busting value: a real number from 0 up to, not including, this.
constexpr double kCacheBusterRange = 10000.0;

}  // namespace

AssetManagerNoCache::AssetManagerNoCache(double scaleFactor) {
    engine::AssetManager::Options options;
    options.textureScale =
        static_cast<float>(scaleFactor > 0 ? scaleFactor : GameServices::contentScaleFactor());
    options.logPrefix = std::string(LOG_PREFIX);
    options.cacheBuster = [] { return GameServices::random() * kCacheBusterRange; };
    loader_ = std::make_unique<engine::AssetManager>(GameServices::assets(), std::move(options));
}

AssetManagerNoCache::~AssetManagerNoCache() = default;

std::optional<std::string> AssetManagerNoCache::getName(std::string_view address) {
    return engine::assetNameFrom(address);
}

void AssetManagerNoCache::enqueue(const std::vector<std::string>& addresses) {
    for (const auto& address : addresses) {
        loader_->enqueueUrl(address);
    }
}

void AssetManagerNoCache::loadQueue(ProgressHandler onProgress) {
    if (loader_->isLoading()) {
        engine::Log::debug(LOG_PREFIX, "A load is running already; the queue waits for the next one");
        return;
    }
    if (loader_->loadQueue(onProgress)) {
        return;
    }
    // Refused before anything was fetched (no renderer yet): the owner still hears its 1, on the
    // next frame, so no spinner waits for ever on a load that never started.
    engine::Log::debug(LOG_PREFIX, "Loading refused; reporting the queue as done");
    if (onProgress && GameServices::assets().mainQueue != nullptr) {
        GameServices::assets().mainQueue->post([alive = lifetime_.token(), onProgress] {
            if (!alive.expired()) {
                onProgress(1.0);
            }
        });
    }
}

std::shared_ptr<engine::Texture> AssetManagerNoCache::getTexture(std::string_view name) const {
    return loader_->texture(name);
}

std::vector<std::string> AssetManagerNoCache::getTextureNames(std::string_view prefix) const {
    return loader_->textureNames(prefix);
}

std::shared_ptr<engine::TextureAtlas> AssetManagerNoCache::getTextureAtlas(std::string_view name) const {
    return loader_->atlas(name);
}

std::shared_ptr<engine::Sound> AssetManagerNoCache::getSound(std::string_view name) const {
    return loader_->sound(name);
}

std::optional<engine::SoundChannel> AssetManagerNoCache::playSound(std::string_view name) const {
    return loader_->playSound(name);
}

void AssetManagerNoCache::purge() {
    loader_->purge();
}

void AssetManagerNoCache::dispose() {
    // Textures are shared handles: letting go of the last one releases it, so a second release
    // after `purge` finds nothing left to release.
    loader_->purge();
}

double AssetManagerNoCache::scaleFactor() const {
    return loader_->textureScale();
}

void AssetManagerNoCache::setVerbose(bool verbose) {
    loader_->setVerbose(verbose);
}
