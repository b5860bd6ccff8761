// The fountain's spray description reads with the engine's emitter and draws with a packaged picture.
#include <gtest/gtest.h>

#include "GeneratedAssets.h"
#include "engine/display/ParticleConfig.h"

namespace assetgen::testing {
namespace {

TEST(ParticlesTest, FountainSprayParsesAndNamesAPackagedPicture) {
    const engine::ParticleConfig config =
        engine::parseParticleConfigXml(readText(appDir() / "particles" / "fountain.xml"));
    EXPECT_NE(manifest().findPicture(config.textureName), nullptr) << config.textureName;
    EXPECT_GT(config.maxParticles, 0);
    EXPECT_LT(config.duration, 0) << "the fountain sprays until it is stopped";
    // Upwards on a screen whose y grows downwards, pulled back down.
    EXPECT_NEAR(config.angle.value, 270, 1e-9);
    EXPECT_GT(config.gravityY, 0);
    EXPECT_GT(config.lifespan.value, 0);
}

}  // namespace
}  // namespace assetgen::testing
