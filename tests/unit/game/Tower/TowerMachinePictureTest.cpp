/*
 * Checks that a tower machine's picture is fetched once, kept on disk as a PNG and read from there
 * later. Each test builds a TowerMachinePicture with load(), steps frames until the request is
 * out, answers through the fake server and waits for the callback. The callback reports exactly
 * one outcome per picture, either a texture or null, and the tests collect these in `settled`.
 * Since load() does not empty that list, a test clears it before loading again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameConstants.h"
#include "Tower/TowerMachinePicture.h"
#include "engine/image/PngEncoder.h"
#include "engine/storage/FileSystem.h"
#include "engine/textures/Texture.h"
#include "support/GameTest.h"

namespace {

// Real loaders on an off-screen renderer against the fake content server.
class TowerMachinePictureTest : public GameTest {
protected:
    TowerMachinePictureTest() : GameTest({.assetLoaders = true}) {}

    // Four bytes per pixel, each 0x80. The encoder's result is dereferenced unchecked, so the
    // sizes must be ones it can encode.
    static std::string png(int width, int height) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 0x80);
        return *engine::encodePng({width, height, pixels});
    }
    std::filesystem::path kept(std::int64_t id) const {
        return storage.path() / std::to_string(id) / "lobby-hd.png";
    }
    // Assigning to `picture` destroys the one from an earlier load only after the new one is
    // built.
    void load(std::int64_t id) {
        picture = std::make_unique<TowerMachinePicture>(
            MachineInfo(id, 0, 0, 0, 0, false, false, false),
            [this](std::shared_ptr<engine::Texture> texture) { settled.push_back(std::move(texture)); });
    }
    // The loader fetches when the address's turn comes.
    void awaitRequest(std::size_t count) {
        // The condition itself advances the clock by one frame per check, because the loader makes
        // no progress while the clock stands still.
        drainUntil([this, count] {
            advance(1.0 / 60);
            return http.requests().size() >= count;
        });
        // An ASSERT in a helper returns from the helper only; the calling test carries on after a
        // mismatch.
        ASSERT_EQ(http.requests().size(), count);
    }
    // Runs frames until the picture settles or the world's limits pass.
    void settle() {
        drainUntil([this] {
            advance(1.0 / 60);
            return !settled.empty();
        });
    }
    std::vector<std::string> fetched() const {
        std::vector<std::string> urls;
        for (const auto& request : http.requests()) {
            urls.push_back(request.url);
        }
        return urls;
    }

    std::unique_ptr<TowerMachinePicture> picture;
    std::vector<std::shared_ptr<engine::Texture>> settled;
};

TEST_F(TowerMachinePictureTest, AFetchedPictureIsShownAndKeptAsPngOnceAKeptOneIsReadWithoutAsking) {
    load(12);
    awaitRequest(1);
    EXPECT_EQ(http.last().url, GameConstants::STATIC_ROOT() + "12/lobby-hd.png");
    http.respondNext(png(240, 260));
    settle();
    ASSERT_EQ(settled.size(), 1u);
    ASSERT_NE(settled[0], nullptr);
    EXPECT_FLOAT_EQ(settled[0]->width(), 120) << "a high-definition picture: two pixels a point";
    const auto stored = engine::FileSystem::read(kept(12));
    ASSERT_TRUE(stored.has_value());
    // A PNG file starts with one non-text byte followed by the letters PNG, hence offset 1.
    EXPECT_EQ(stored->substr(1, 3), "PNG");

    settled.clear();
    load(12);
    settle();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NE(settled[0], nullptr);
    // The count is still one from the first load, so the second picture came from disk.
    EXPECT_EQ(http.requests().size(), 1u) << "the kept copy answers";
}

TEST_F(TowerMachinePictureTest, AKeptFileThatDoesNotDecodeIsFetchedAgainAndReplaced) {
    // An empty file and a file of plain text are both treated as broken copies.
    for (const std::string& broken : {std::string(), std::string("not a picture")}) {
        SCOPED_TRACE(broken.size());
        ASSERT_TRUE(engine::FileSystem::write(kept(7), broken));
        settled.clear();
        // Requests add up over both rounds, so the expected count is taken relative to this one.
        const auto before = http.requests().size();
        load(7);
        awaitRequest(before + 1);
        EXPECT_FALSE(engine::FileSystem::isFile(kept(7))) << "the broken copy is gone before the fetch";
        http.respondNext(png(8, 8));
        settle();
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_NE(settled[0], nullptr);
        EXPECT_EQ(engine::FileSystem::read(kept(7))->substr(1, 3), "PNG");
    }
}

TEST_F(TowerMachinePictureTest, AFailedOrSilentFetchSettlesWithoutAPictureAndALateAnswerLandsNowhere) {
    load(3);
    awaitRequest(1);
    http.failNext({404, "not found"});
    settle();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0], nullptr);

    settled.clear();
    load(4);
    awaitRequest(2);
    // One second short of the limit nothing has settled; two more seconds go one second past it.
    advance(TowerMachinePicture::waitLimitSeconds() - 1);
    EXPECT_TRUE(settled.empty()) << "still within the request deadline";
    advance(2);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0], nullptr);
    // The answer arrives after the timeout has settled the picture, so it must neither call back
    // again nor write a file.
    http.respondNext(png(8, 8));
    advance(1);
    EXPECT_EQ(settled.size(), 1u) << "settled once";
    EXPECT_FALSE(engine::FileSystem::isFile(kept(4)));
}

TEST_F(TowerMachinePictureTest, AnIdBeyondWhatTheCacheCanNameIsFetchedButKeptNowhere) {
    // This is 1099511627776, which does not fit in 32 bits, yet the address must carry it in full.
    const std::int64_t huge = std::int64_t{1} << 40;
    load(huge);
    awaitRequest(1);
    EXPECT_EQ(http.last().url, GameConstants::STATIC_ROOT() + std::to_string(huge) + "/lobby-hd.png");
    http.respondNext(png(8, 8));
    settle();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NE(settled[0], nullptr);
    std::vector<std::filesystem::path> written;
    // The whole storage tree is searched instead of kept(huge), so a copy filed under a wrongly
    // shortened id would be found as well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.path())) {
        if (entry.path().filename() == "lobby-hd.png") {
            written.push_back(entry.path());
        }
    }
    EXPECT_TRUE(written.empty());
}

}  // namespace
