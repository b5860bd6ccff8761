#pragma once

#include <memory>

#include "Assets.h"
#include "GameConstants.h"
#include "QuillmoorFontFix.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/SingletonAccess.h"
#include "engine/animation/Juggler.h"
#include "engine/audio/AudioDevice.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/MainQueue.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/Texture.h"
#include "unit/engine/assets/AssetFixtures.h"
#include "unit/engine/storage/TemporaryFolder.h"

namespace asset_testing {

// A picture that only lays out, for look-ups that need no GPU.
class FakeTexture final : public engine::Texture {
public:
    explicit FakeTexture(float width = 1) : width_(width) {}
    float width() const override { return width_; }
    float height() const override { return 1; }

private:
    float width_;
};

// The services of one asset test: an off-screen renderer, the dummy audio device, a fake HTTP
// client on the main queue, a font registry of its own, temporary application and storage
// folders, the development settings and a manual clock with its juggler. The game's singletons
// start afresh with it and are dropped again when it goes.
class AssetGameServices {
public:
    explicit AssetGameServices(double contentScaleFactor = 2) { install(contentScaleFactor); }
    ~AssetGameServices() {
        resetSingletons();
        GameServices::install({});
    }
    AssetGameServices(const AssetGameServices&) = delete;
    AssetGameServices& operator=(const AssetGameServices&) = delete;

    void install(double contentScaleFactor) {
        resetSingletons();
        GameServices::install({.clock = clock,
                               .juggler = juggler,
                               .settings = settings,
                               .storageFolder = storage.path(),
                               .credentials = std::make_shared<engine::MemoryCredentialStore>(),
                               .random = [] { return 0.5; },
                               .assets = {target.renderer(), &audio, &http, &queue, &fonts},
                               .applicationFolder = application.path(),
                               .contentScaleFactor = contentScaleFactor});
    }

    // Sixty frames a second, the juggler and the main queue together, as the frame loop runs.
    void advance(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double step = left < frame ? left : frame;
            queue.drain();
            clock->advance(step);
            juggler->advanceTime(step);
        }
    }

    bool drainUntil(const std::function<bool()>& done) { return engine::testing::drainUntil(queue, done); }

    static void resetSingletons() {
        SoundPlayer::resetForTests();
        SlotMachineSingleton::resetForTests();
        SoundtrackDefinitions::resetForTests();
        Assets::resetForTests();
        UserInfo::resetForTests();
        QuillmoorFontFix::INITIALIZED = false;
        GameConstants::USE_CACHED_ASSETS = true;
    }

    engine::testing::TemporaryFolder application;
    engine::testing::TemporaryFolder storage;
    engine::RenderTarget target = engine::RenderTarget::offscreen(4, 4);
    engine::MainQueue queue;
    engine::AudioDevice audio{queue};
    engine::FakeHttpClient http{queue};
    engine::FontRegistry fonts;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::Juggler> juggler = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::Settings> settings = std::make_shared<engine::Settings>(
        engine::Settings::fromFile(VANTORRA_SOURCE_DIR "/config/dev.json"));
};

}  // namespace asset_testing
