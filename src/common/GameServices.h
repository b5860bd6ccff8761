#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Juggler.h"
#include "engine/assets/AssetServices.h"
#include "engine/ext/billing/BillingServices.h"
#include "engine/ext/social/SocialExtension.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/LinkOpener.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/CredentialStore.h"
#include "engine/textures/Texture.h"

// The engine services that the game's model classes reach without being handed them: the clock
// and the juggler, the settings, the storage folder with the credential store beside it, and the
// random source of the helpers. Start-up installs the real ones; every test installs its own (a ManualClock,
// a temporary folder, a memory credential store, a seeded source).
class GameServices {
public:
    using RandomSource = std::function<double()>;  // uniform in [0, 1)
    using TextureLookup = std::function<std::shared_ptr<engine::Texture>(const std::string& name)>;
    using EffectPlayer = std::function<void(const std::string& name)>;

    struct Parts {
        std::shared_ptr<const engine::Clock> clock = nullptr;  // a real clock when left out
        // The game's one juggler, which the frame loop advances; repeating model work (the gift
        // poll) runs on it. Left out, a juggler that nothing advances: such work never fires.
        std::shared_ptr<engine::Juggler> juggler = nullptr;
        std::shared_ptr<const engine::Settings> settings = nullptr;  // no settings when left out
        // The local store lives here; without a folder nothing can be stored (and writes say so).
        std::filesystem::path storageFolder = {};
        std::shared_ptr<engine::CredentialStore> credentials =
            nullptr;                    // secrets cannot be stored without one
        RandomSource random = nullptr;  // the device's randomness when left out
        // The stores' billing services of the device; left out, the device has no billing.
        std::shared_ptr<engine::BillingServices> billing = nullptr;
        // The social network's extension of the device; left out, the device has none.
        std::shared_ptr<engine::SocialExtension> social = nullptr;
        // Opens web pages outside the game; left out, a recorder that opens nothing.
        std::shared_ptr<engine::LinkOpener> links = nullptr;
        std::string deviceManufacturer = "Linux";  // as the runtime names the device's maker
        // What the asset loaders stand on (renderer, audio device, network, main queue); left
        // out, nothing loads.
        engine::AssetServices assets = {};
        // The read-only folder of the packaged assets.
        std::filesystem::path applicationFolder = {};
        // The stage's content scale factor (viewport pixels per point); 1 until a stage exists.
        double contentScaleFactor = 1.0;
        // The stage in design points (320 high), fixed at start; every layout reads it.
        float stageWidth = 480.0f;
        float stageHeight = 320.0f;
        // Tests hand in their own packaged pictures by name here; when set, Assets::GetTexture
        // answers from it instead of the loaded packaged set.
        TextureLookup packagedTexture = nullptr;
        // Tests hear one-shot sounds here; when set, SoundPlayer::playEffect calls it instead of
        // playing anything.
        EffectPlayer playEffect = nullptr;
    };

    // Replaces every service. The local store reopens on its next use.
    static void install(Parts parts);

    static std::shared_ptr<const engine::Clock> clock();
    static engine::Juggler& juggler();
    static const engine::Settings& settings();
    static const std::filesystem::path& storageFolder();
    static engine::CredentialStore* credentials();
    // Null on a device without billing.
    static engine::BillingServices* billing();
    // Null on a device without the social network's extension.
    static engine::SocialExtension* social();
    static engine::LinkOpener& links();
    static double random();
    static const std::string& deviceManufacturer();
    static const engine::AssetServices& assets();
    static const std::filesystem::path& applicationFolder();
    static double contentScaleFactor();
    static float stageWidth();
    static float stageHeight();
    // The installed test overrides; empty in a real run.
    static const TextureLookup& packagedTextureOverride();
    static const EffectPlayer& playEffectOverride();

    // Counts installs, so that whoever caches something built from the services knows when to
    // build it again.
    static unsigned generation();

private:
    static Parts& installed();
};
