// The packaged set loads through the engine's own asset manager, the way the game's start-up loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "GeneratedAssets.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/controls/Button.h"
#include "engine/display/Stage.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/MainQueue.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"

namespace assetgen::testing {
namespace {

// Each test runs once per parameter: the folder of the set and the texture scale that belongs to
// it. The fixture is built anew for each run, so no texture or font carries over from one set to
// the other.
class EngineLoadTest : public ::testing::TestWithParam<std::pair<const char*, float>> {
protected:
    // Runs the game-thread side of the load until its final report.
    bool loadAll(engine::AssetManager& assets) {
        // Once set, the flag stays set, whatever ratio a later report brings. Only a report of
        // exactly 1.0 ends the wait.
        bool done = false;
        if (!assets.loadQueue([&done](double ratio) { done = done || ratio == 1.0; })) {
            return false;
        }
        // The limit turns a load that never reports its end into a failed test instead of a hang.
        // The steady clock is used because changes to the system time do not move it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done && std::chrono::steady_clock::now() < limit) {
            // The queue has to be drained on this thread for the load to move on; when nothing was
            // waiting, the thread gives way so that others can work.
            if (queue.drain() == 0) {
                std::this_thread::yield();
            }
        }
        return done;
    }

    // Order matters here: the audio device and the HTTP client take the queue by reference, so it
    // must be built before them and is destroyed after them.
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
        // Sizes are compared in points: a picture described as 100 wide is 200 pixels in hd, and
        // the scale of 2 brings it back to 100.
        EXPECT_FLOAT_EQ(texture->width(), static_cast<float>(spec.width)) << spec.name;
        EXPECT_FLOAT_EQ(texture->height(), static_cast<float>(spec.height)) << spec.name;
    }
    for (const FontSpec& spec : manifest().fonts) {
        const auto font = fonts.font(spec.face);
        ASSERT_NE(font, nullptr) << spec.face;
        ASSERT_EQ(font->pages().size(), 1u) << spec.face;
        ASSERT_NE(font->pages()[0], nullptr) << spec.face << " has no page picture";
        // A font without an atlas brings its own page file and has no texture to share. For the
        // others, the manifest must hold at least one picture of the same atlas to compare with.
        if (!spec.atlas.empty()) {
            // The page is a picture of its atlas: text on that atlas's pictures shares their texture.
            const PictureSpec& neighbour =
                *std::find_if(manifest().pictures.begin(), manifest().pictures.end(),
                              [&spec](const PictureSpec& p) { return p.atlas == spec.atlas; });
            EXPECT_EQ(font->pages()[0]->nativeTexture(), assets.texture(neighbour.name)->nativeTexture())
                << spec.face;
        }
    }
    // Without an open audio device the sounds go unchecked, so the test can still pass on a
    // machine that has no sound output.
    if (audio.isOpen()) {
        for (const SoundSpec& sound : manifest().sounds) {
            EXPECT_NE(assets.sound(sound.name), nullptr) << sound.name;
        }
    }
}

// One button per font is drawn, and the whole stage must go out as a single batch. That holds only
// while the button picture and the pages of all the fonts share one texture, so moving a font to
// another atlas breaks this test.
TEST_P(EngineLoadTest, ALabelledButtonDrawsInOneCall) {
    const auto [set, scale] = GetParam();
    engine::AssetManager::Options options;
    options.textureScale = scale;
    engine::AssetManager assets({target.renderer(), nullptr, &http, &queue, &fonts}, options);
    assets.enqueue(appDir() / "spritesheets" / set);
    ASSERT_TRUE(loadAll(assets));
    const auto stage = engine::Stage::create(480, 320);
    for (const FontSpec& spec : manifest().fonts) {
        auto button = engine::Button::create(assets.texture("button_blank_wide"), "Collect 1,500");
        button->setFontName(spec.face);
        // The label must look up its face in the registry that this load has filled.
        button->textField()->setFontRegistry(&fonts);
        stage->addChild(button);
    }
    engine::SdlPainter painter(target.renderer());
    painter.setViewport({0, 0, 4, 4}, 480, 320);  // the whole stage on the loader's small target
    painter.begin();
    stage->renderTree(painter);
    painter.end();
    EXPECT_EQ(painter.stats().drawCalls, 1);
    // The label has 12 visible characters, so 8 fonts give 96 glyph quads against a bound of 80.
    // This keeps a stage that drew its buttons without text from passing as one call.
    EXPECT_GT(painter.stats().quads, static_cast<int>(manifest().fonts.size()) * 10);
}

// The last argument names the runs after their set, so a failure ends in /sd or /hd rather than in
// a bare index.
INSTANTIATE_TEST_SUITE_P(BothSets, EngineLoadTest,
                         ::testing::Values(std::pair<const char*, float>{"sd", 1.0f},
                                           std::pair<const char*, float>{"hd", 2.0f}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace assetgen::testing
