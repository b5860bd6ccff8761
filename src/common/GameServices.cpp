/*
 * Keeps one set of services for the whole process and hands out its members through static
 * accessors. The set exists with defaults from the first access, and install replaces it as a
 * whole and raises the generation, by which holders of cached objects notice the change.
 * References and raw pointers from the accessors belong to the installed set, so they should be
 * fetched again after an install rather than kept.
 */
#include "common/GameServices.h"

#include <cmath>
#include <random>

#include "engine/runtime/Log.h"

namespace {

GameServices::RandomSource deviceRandomSource() {
    // The generator is shared because std::function copies its callable: copies of this source
    // then continue one sequence instead of each repeating the same numbers.
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine] {
        // Some library versions can round up to the end of the range; it must stay open.
        const double value = std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
        return value < 1.0 ? value : std::nextafter(1.0, 0.0);
    };
}

// Fills only the parts that the accessors dereference or call unchecked. Credentials, billing and
// social may stay null, and their accessors return pointers that callers must test.
GameServices::Parts withDefaults(GameServices::Parts parts) {
    if (!parts.clock) {
        parts.clock = std::make_shared<engine::RealClock>();
    }
    if (!parts.juggler) {
        parts.juggler = std::make_shared<engine::Juggler>();
    }
    if (!parts.settings) {
        parts.settings = std::make_shared<engine::Settings>();
    }
    if (!parts.links) {
        parts.links = std::make_shared<engine::LinkOpener>(engine::LinkOpener::Mode::Record);
    }
    if (!parts.random) {
        parts.random = deviceRandomSource();
    }
    return parts;
}

unsigned installCount = 0;

}  // namespace

GameServices::Parts& GameServices::installed() {
    static Parts parts = withDefaults({});
    return parts;
}

void GameServices::install(Parts parts) {
    installed() = withDefaults(std::move(parts));
    // The lambda holds its own share of the settings, so they stay alive for as long as the log
    // keeps it.
    engine::Log::setHiddenTexts([settings = installed().settings] { return settings->secretValues(); });
    // Counted last, so a changed generation means the new parts are already in place.
    ++installCount;
}

std::shared_ptr<const engine::Clock> GameServices::clock() {
    return installed().clock;
}

engine::Juggler& GameServices::juggler() {
    return *installed().juggler;
}

engine::LinkOpener& GameServices::links() {
    return *installed().links;
}

const engine::Settings& GameServices::settings() {
    return *installed().settings;
}

const std::filesystem::path& GameServices::storageFolder() {
    return installed().storageFolder;
}

engine::CredentialStore* GameServices::credentials() {
    return installed().credentials.get();
}

engine::BillingServices* GameServices::billing() {
    return installed().billing.get();
}

engine::SocialExtension* GameServices::social() {
    return installed().social.get();
}

double GameServices::random() {
    return installed().random();
}

const std::string& GameServices::deviceManufacturer() {
    return installed().deviceManufacturer;
}

const engine::AssetServices& GameServices::assets() {
    return installed().assets;
}

const std::filesystem::path& GameServices::applicationFolder() {
    return installed().applicationFolder;
}

double GameServices::contentScaleFactor() {
    return installed().contentScaleFactor;
}

float GameServices::stageWidth() {
    return installed().stageWidth;
}

float GameServices::stageHeight() {
    return installed().stageHeight;
}

const GameServices::TextureLookup& GameServices::packagedTextureOverride() {
    return installed().packagedTexture;
}

const GameServices::EffectPlayer& GameServices::playEffectOverride() {
    return installed().playEffect;
}

unsigned GameServices::generation() {
    return installCount;
}
