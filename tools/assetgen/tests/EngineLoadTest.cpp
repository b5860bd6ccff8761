// The packaged set loads through the engine's own asset manager, the way the game's start-up loads it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GeneratedAssets.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/MainQueue.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/Texture.h"

namespace assetgen::testing {
namespace {

class EngineLoadTest : public ::testing::TestWithParam<std::pair<const char*, float>> {
protected:
    // Runs the game-thread side of the load until its final report.
    bool loadAll(engine::AssetManager& assets) {
        bool done = false;
        if (!assets.loadQueue([&done](double ratio) { done = done || ratio == 1.0; })) {
            return false;
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done && std::chrono::steady_clock::now() < limit) {
            if (queue.drain() == 0) {
                std::this_thread::yield();
            }
        }
        return done;
    }

    engine::RenderTarget target = engine::RenderTarget::offscreen(4, 4);
    engine::MainQueue queue;
    engine::AudioDevice audio{queue};
    engine::FakeHttpClient http{queue};
    engine::FontRegistry fonts;
};

TEST_P(EngineLoadTest, EveryPictureFontAndSoundArrivesAtItsSizeInPoints) {
    const auto [set, scale] = GetParam();
    engine::AssetManager::Options options;
    options.textureScale = scale;
    engine::AssetManager assets({target.renderer(), &audio, &http, &queue, &fonts}, options);
    assets.enqueue(appDir() / "sounds");
    assets.enqueue(appDir() / "spritesheets" / set);
    ASSERT_TRUE(loadAll(assets));
    for (const PictureSpec& spec : manifest().pictures) {
        const std::shared_ptr<engine::Texture> texture = assets.texture(spec.name);
        ASSERT_NE(texture, nullptr) << spec.name;
        EXPECT_FLOAT_EQ(texture->width(), static_cast<float>(spec.width)) << spec.name;
        EXPECT_FLOAT_EQ(texture->height(), static_cast<float>(spec.height)) << spec.name;
    }
    for (const FontSpec& spec : manifest().fonts) {
        const auto font = fonts.font(spec.face);
        ASSERT_NE(font, nullptr) << spec.face;
        ASSERT_EQ(font->pages().size(), 1u) << spec.face;
        EXPECT_NE(font->pages()[0], nullptr) << spec.face << " has no page picture";
    }
    if (audio.isOpen()) {
        for (const SoundSpec& sound : manifest().sounds) {
            EXPECT_NE(assets.sound(sound.name), nullptr) << sound.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothSets, EngineLoadTest,
                         ::testing::Values(std::pair<const char*, float>{"sd", 1.0f},
                                           std::pair<const char*, float>{"hd", 2.0f}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace assetgen::testing
