#pragma once

#include <memory>
#include <random>

#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "unit/engine/storage/TemporaryFolder.h"

namespace model_testing {

// Installs the services of one test: a manual clock with its juggler, the development settings,
// a fresh storage folder and a memory credential store, and a seeded random source. Everything is
// put back to the defaults when it goes.
class ModelServices {
public:
    explicit ModelServices(std::shared_ptr<engine::CredentialStore> credentialStore = nullptr)
        : credentials(credentialStore ? std::move(credentialStore)
                                      : std::make_shared<engine::MemoryCredentialStore>()) {
        reinstall();
    }
    ~ModelServices() { GameServices::install({}); }
    ModelServices(const ModelServices&) = delete;
    ModelServices& operator=(const ModelServices&) = delete;

    // A restart of the program: the same folder and credentials, everything else fresh.
    void reinstall() {
        GameServices::install(
            {.clock = clock,
             .juggler = juggler,
             .settings = settings,
             .storageFolder = folder.path(),
             .credentials = credentials,
             .random = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }});
    }

    // Frame by frame at 60 Hz, as the frame loop moves the clock and the juggler together.
    void advance(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double step = left < frame ? left : frame;
            clock->advance(step);
            juggler->advanceTime(step);
        }
    }

    engine::testing::TemporaryFolder folder;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::Juggler> juggler = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::Settings> settings = std::make_shared<engine::Settings>(
        engine::Settings::fromFile(VANTORRA_SOURCE_DIR "/config/dev.json"));
    std::shared_ptr<engine::CredentialStore> credentials;
    std::mt19937_64 random{20261227};
};

}  // namespace model_testing
