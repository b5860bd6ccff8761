#pragma once

#include "support/GameTestWorld.h"
#include "unit/engine/assets/AssetFixtures.h"

namespace asset_testing {

// The world as the asset tests use it: the real packaged loaders on an off-screen renderer, the
// dummy audio device and the world's own font registry, loading from the world's application
// folder at a content scale of 2 unless told otherwise; every random draw is 0.5.
class AssetGameServices : public game_testing::GameTestWorld {
public:
    explicit AssetGameServices(double contentScaleFactor = 2)
        : GameTestWorld(
              {.contentScaleFactor = contentScaleFactor, .testPackagedSet = false, .assetLoaders = true}) {
        setRandomDraws({0.5});
    }

    engine::AudioDevice& audio = *audioDevice;
};

}  // namespace asset_testing
