/*
 * Exercises the game's asset start-up and its font offsets against a temporary set of services.
 * Assets::init picks a definition by content scale, loads it while the test drains the services,
 * and reports progress through a callback that ends at 1.0. Texture lookups then go through
 * Assets::GetTexture, including its second try under a high-definition name. The last test
 * registers fonts first and runs the offset step afterwards, since that step takes effect once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Assets.h"
#include "QuillmoorFontFix.h"
#include "common/GameServices.h"
#include "engine/assets/AssetManager.h"
#include "engine/runtime/Log.h"
#include "support/AssetGameServices.h"
#include "support/TestTexture.h"

namespace {

using asset_testing::AssetGameServices;
using engine::testing::pngBytes;
using engine::testing::writeFile;

// A packaged set whose two definitions differ in the size of the same picture.
void writePackagedSet(const std::filesystem::path& app) {
    writeFile(app / "sounds" / "thud.mp3", engine::testing::mp3Bytes(0.05));
    writeFile(app / "spritesheets" / "hd" / "ui.png", pngBytes(8, 4));
    writeFile(app / "spritesheets" / "hd" / "ui.xml",
              engine::testing::atlasXml("ui.png", {"star", "title"}, 4));
    writeFile(app / "spritesheets" / "sd" / "ui.png", pngBytes(4, 2));
    writeFile(app / "spritesheets" / "sd" / "ui.xml",
              engine::testing::atlasXml("ui.png", {"star", "title"}, 2));
}

TEST(AssetsTest, ContentScaleFactorPicksTheSetAndOnlyTheFirstInitLoads) {
    const struct {
        double contentScale;
        const char* logged;
    } cases[] = {{1.5, "CONTENT SCALE FACTOR: 1.5"},
                 {1.49, "CONTENT SCALE FACTOR: 1.49"},
                 {1, "CONTENT SCALE FACTOR: 1"}};
    for (const auto& c : cases) {
        // New services for each case: init has to load again in every round, although a second
        // call within a round is ignored.
        AssetGameServices services(c.contentScale);
        writePackagedSet(services.application.path());
        engine::LogCapture log;
        std::vector<double> ratios;
        Assets::init([&ratios](double ratio) { ratios.push_back(ratio); });
        // Loading goes on after init returns, so the services are drained until the last ratio
        // reported is 1.0.
        ASSERT_TRUE(services.drainUntil([&ratios] { return !ratios.empty() && ratios.back() == 1.0; }));
        EXPECT_TRUE(log.contains(c.logged));
        // Completion may be reported only once, since start-up continues from it.
        EXPECT_EQ(std::ranges::count(ratios, 1.0), 1);

        const auto star = Assets::GetTexture("star");
        ASSERT_NE(star, nullptr);
        // Both sets lay the star out 2 points wide; the high-definition one has twice the pixels.
        EXPECT_FLOAT_EQ(star->width(), 2.0f);
        // The limit is inclusive: 1.5 takes the set of scale 2, while 1.49 still takes that of
        // scale 1.
        EXPECT_FLOAT_EQ(Assets::manager()->textureScale(), c.contentScale >= 1.5 ? 2.0f : 1.0f)
            << c.contentScale;
        // A machine without an audio device cannot open the mixer, so the sound is checked only
        // where audio works.
        if (services.audio.isOpen()) {
            EXPECT_NE(Assets::manager()->sound("thud"), nullptr);
        }

        bool calledAgain = false;
        Assets::init([&calledAgain](double) { calledAgain = true; });
        // Gives a late callback time to arrive before its absence is checked.
        services.advance(0.5);
        EXPECT_FALSE(calledAgain);
    }
}

TEST(AssetsTest, GetTextureTriesTheHighDefinitionNameOnlyForPlainNames) {
    AssetGameServices services;
    EXPECT_EQ(Assets::GetTexture("button_close"), nullptr) << "nothing before the set is loaded";
    // An empty callback is allowed. The manager used below is available right after this call,
    // without waiting for loading to end.
    Assets::init({});
    auto& manager = *Assets::manager();
    const std::map<std::string, std::shared_ptr<engine::Texture>> held = {
        {"button_close-hd", TestTexture::make(1, 1)}, {"sky", TestTexture::make(1, 1)},
        {"sky-hd", TestTexture::make(1, 1)},          {"arrow-hd-hd", TestTexture::make(1, 1)},
        {"bigFont-hd", TestTexture::make(1, 1)},      {"FONTS_sheet-hd", TestTexture::make(1, 1)},
    };
    for (const auto& [name, texture] : held) {
        manager.addTexture(name, texture);
    }
    const struct {
        const char* asked;
        const char* answer;  // the held name, or null for none
    } cases[] = {
        {"button_close", "button_close-hd"},
        {"sky", "sky"},
        {"sky-hd", "sky-hd"},
        {"arrow-hd", nullptr},
        {"bigFont", nullptr},
        {"FONTS_sheet", nullptr},
        {"missing", nullptr},
    };
    // A held name wins as it stands: "sky" does not turn into "sky-hd". The second try is skipped
    // for names that already end in "-hd" and for those containing "Font" or "FONTS", even though
    // their "-hd" forms are held.
    for (const auto& c : cases) {
        EXPECT_EQ(Assets::GetTexture(c.asked, 1), c.answer ? held.at(c.answer) : nullptr) << c.asked;
    }
}

TEST(AssetsTest, WithoutARendererStartUpGoesOnWithoutTheSet) {
    AssetGameServices services;
    // Replaces the installed services with a set that has only the application folder, leaving out
    // the renderer.
    GameServices::install({.applicationFolder = services.application.path()});
    engine::LogCapture log;
    std::vector<double> ratios;
    Assets::init([&ratios](double ratio) { ratios.push_back(ratio); });
    // The callback gets 1.0 before init returns, with nothing drained, so code waiting for
    // completion still goes on.
    EXPECT_EQ(ratios, std::vector<double>{1.0});
    EXPECT_TRUE(log.contains("renderer must be ready"));
    EXPECT_EQ(Assets::GetTexture("star"), nullptr);
}

TEST(QuillmoorFontFixTest, OffsetsAreSetOnceForTheRegisteredFaces) {
    AssetGameServices services;
    for (const char* face : {"Helvetica", "CandalShadowStrokeSmall", "CandalShadowStrokeNormal"}) {
        auto font = engine::BitmapFont::parse(engine::testing::fontXml(face, "page.png"), 2, nullptr);
        ASSERT_TRUE(font);
        // Registration has to come before init, which sets offsets on the faces it finds at that
        // moment.
        services.fonts.registerFont(std::make_shared<engine::BitmapFont>(std::move(*font)));
    }
    QuillmoorFontFix::init();
    EXPECT_TRUE(QuillmoorFontFix::INITIALIZED);
    EXPECT_FLOAT_EQ(services.fonts.font("Helvetica")->offsetX(), -1.0f);
    EXPECT_FLOAT_EQ(services.fonts.font("CandalShadowStrokeSmall")->offsetX(), -2.5f);
    // This face is registered like the others, yet its offset stays at 0.
    EXPECT_FLOAT_EQ(services.fonts.font("CandalShadowStrokeNormal")->offsetX(), 0.0f);

    // A font registered later keeps its own placement; a second init changes nothing.
    services.fonts.font("Helvetica")->setOffsetX(3);
    auto late = engine::BitmapFont::parse(engine::testing::fontXml("CandalTiny", "page.png"), 2, nullptr);
    services.fonts.registerFont(std::make_shared<engine::BitmapFont>(std::move(*late)));
    QuillmoorFontFix::init();
    // Still 3 and not back at -1, so the second call did not apply the offsets again.
    EXPECT_FLOAT_EQ(services.fonts.font("Helvetica")->offsetX(), 3.0f);
    EXPECT_FLOAT_EQ(services.fonts.font("CandalTiny")->offsetX(), 0.0f);
}

}  // namespace
