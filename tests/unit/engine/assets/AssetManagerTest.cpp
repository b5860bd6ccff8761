/*
 * Runs loads through an asset manager, from files in a temporary folder or replies fed to a fake
 * HTTP client, to the textures, atlases, fonts and sounds that come out. Results of a load come
 * back through the fixture's queue, so a test has to drain it until the condition it waits for
 * holds. Progress arrives as ratios from 0 to 1, and an exact 1.0 is the sign that a load has
 * ended. Where messages matter, the log capture is opened before the step that should write them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../storage/TemporaryFolder.h"
#include "AssetFixtures.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Sound.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Log.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/TextureAtlas.h"

namespace engine {
namespace {

using testing::atlasXml;
using testing::drainUntil;
using testing::fontXml;
using testing::jpegBytes;
using testing::mp3Bytes;
using testing::pngBytes;
using testing::writeFile;

class AssetManagerTest : public ::testing::Test {
protected:
    AssetServices services() { return {target.renderer(), &audio, &http, &queue, &fonts}; }

    std::unique_ptr<AssetManager> manager(AssetManager::Options options = {}) {
        return std::make_unique<AssetManager>(services(), std::move(options));
    }

    // Loads and waits for the final report; every ratio reported is kept in `ratios`.
    void load(AssetManager& assets) {
        // Cleared first, or the 1.0 of an earlier load would satisfy finished() at once. A failed
        // ASSERT below returns only from this helper, so the test body still runs on after it.
        ratios.clear();
        ASSERT_TRUE(assets.loadQueue([this](double ratio) { ratios.push_back(ratio); }));
        ASSERT_TRUE(drainUntil(queue, [this] { return finished(); }));
    }
    // The comparison is exact, so a load that stopped at 0.99 would never count as finished. The
    // empty check has to come first, because back() on an empty vector is undefined.
    bool finished() const { return !ratios.empty() && ratios.back() == 1.0; }

    // Repeated ratios pass, since is_sorted accepts equal neighbours, but 1.0 may be reported only
    // once. NaN gets its own test because both range comparisons are false for it and would let it
    // through.
    void expectOneFinalReportAfterRisingRatios() const {
        ASSERT_FALSE(ratios.empty());
        EXPECT_EQ(ratios.back(), 1.0);
        EXPECT_EQ(std::ranges::count(ratios, 1.0), 1);
        EXPECT_TRUE(std::ranges::is_sorted(ratios));
        EXPECT_TRUE(std::ranges::none_of(ratios, [](double r) { return std::isnan(r) || r < 0 || r > 1; }));
    }

    // Declaration order matters here: the audio device and the HTTP client are built on the queue,
    // so they follow it and are destroyed before it. Managers are locals of the test body and go
    // before the fixture, which keeps the pointers from services() valid for as long as a manager
    // lives.
    testing::TemporaryFolder folder;
    RenderTarget target = RenderTarget::offscreen(4, 4);
    MainQueue queue;
    AudioDevice audio{queue};
    FakeHttpClient http{queue};
    FontRegistry fonts;
    std::vector<double> ratios;
};

TEST_F(AssetManagerTest, PackagedFolderBuildsAtlasesFontsPicturesAndSounds) {
    const auto set = folder / "spritesheets" / "hd";
    writeFile(set / "ui.png", pngBytes(8, 4));
    // Two regions of 4 pixels side by side span exactly the 8 by 4 picture, so neither reaches
    // outside it.
    writeFile(set / "ui.xml", atlasXml("ui.png", {"star", "button_close-hd"}, 4));
    writeFile(set / "unpacked" / "Sky.PNG", pngBytes(6, 2));
    writeFile(set / "fonts" / "Helvetica.fnt", fontXml("Helvetica", "Helvetica.png"));
    writeFile(set / "fonts" / "Helvetica.png", pngBytes(8, 8));
    writeFile(set / "thud.mp3", mp3Bytes(0.05));
    writeFile(set / "readme.txt", "not an asset");
    writeFile(set / ".cached.png", pngBytes(2, 2));
    writeFile(set / ".git" / "hidden.png", pngBytes(2, 2));
    writeFile(set / "legacy.atf", "ATF....");

    AssetManager::Options options;
    options.textureScale = 2;
    const auto assets = manager(options);
    // Ten files were written and seven are queued. The text file, the dot file and the picture
    // inside a dot folder are passed over, while legacy.atf is queued and reported only during the
    // load. Seven entries then give the opening 0, six ratios in between and the final 1: eight
    // reports.
    EXPECT_EQ(assets->enqueue(folder / "spritesheets"), 7u);
    LogCapture log;
    load(*assets);
    expectOneFinalReportAfterRisingRatios();
    EXPECT_EQ(ratios.size(), 8u) << "0, one step for each of the six entries but the last, then 1";

    ASSERT_NE(assets->atlas("ui"), nullptr);
    EXPECT_EQ(assets->texture("ui"), nullptr) << "the atlas took its picture over";
    const auto star = assets->texture("star");
    ASSERT_NE(star, nullptr);
    EXPECT_FLOAT_EQ(star->width(), 2.0f) << "4 pixels at scale 2";
    ASSERT_NE(assets->texture("Sky"), nullptr);
    EXPECT_FLOAT_EQ(assets->texture("Sky")->width(), 3.0f);

    const auto font = fonts.font("Helvetica");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_NE(font->pages()[0], nullptr);
    EXPECT_EQ(assets->texture("Helvetica"), nullptr) << "the font took its page over";

    // Sounds depend on an open audio device, so a machine without one skips this check and still
    // runs the others.
    if (audio.isOpen()) {
        EXPECT_NE(assets->sound("thud"), nullptr);
    }
    EXPECT_TRUE(log.contains("legacy")) << "the compressed texture is reported as unsupported";
    // Loose pictures and atlas regions share one list, sorted without regard to case: plain byte
    // order would put "Sky" before "button_close-hd".
    EXPECT_EQ(assets->textureNames(), (std::vector<std::string>{"button_close-hd", "Sky", "star"}));
}

TEST_F(AssetManagerTest, LoosePicturesAnswerBeforeAtlasPicturesAndNamesSortByNumber) {
    writeFile(folder / "sheet.png", pngBytes(8, 2));
    writeFile(folder / "sheet.xml", atlasXml("sheet.png", {"star", "sheen10", "sheen2", "Sheen1"}));
    writeFile(folder / "star.png", pngBytes(6, 6));
    const auto assets = manager();
    assets->enqueue(folder.path());
    load(*assets);

    // Both sources hold a "star", 2 pixels wide in the atlas and 6 as a loose file, so the width
    // tells which one answered.
    ASSERT_NE(assets->texture("star"), nullptr);
    EXPECT_FLOAT_EQ(assets->texture("star")->width(), 6.0f);
    // The prefix is matched with regard to case, which leaves "Sheen1" out here and finds it under
    // "S" below. Digits compare as numbers: 2 comes before 10, where a plain text sort would
    // reverse them.
    EXPECT_EQ(assets->textureNames("sheen"), (std::vector<std::string>{"sheen2", "sheen10"}));
    EXPECT_EQ(assets->textureNames("S").front(), "Sheen1");
    EXPECT_EQ(assets->textures("sheen").size(), 2u);
}

TEST_F(AssetManagerTest, BadFilesAreLoggedAndLeftOutWhileLoadingGoesOnToOne) {
    writeFile(folder / "good.png", pngBytes(2, 2));
    writeFile(folder / "broken.png", "<html>404 Not Found</html>");
    writeFile(folder / "empty.jpg", "");
    writeFile(folder / "orphan.xml", atlasXml("missing.png", {"a"}));
    writeFile(folder / "page.xml", "<html><body>error</body></html>");
    writeFile(folder / "truncated.xml", "<TextureAtlas imagePath=\"good.png\"><SubTex");
    // The region asks for 64 by 64 pixels of a picture that is 2 by 2. One such region refuses the
    // whole atlas, and the picture is not used up by the attempt.
    writeFile(folder / "outside.xml", atlasXml("good.png", {"far"}, 64));
    writeFile(folder / "nopage.fnt", fontXml("Ghost", "ghost.png"));
    writeFile(folder / "noise.mp3", "ID3 but nothing else");

    const auto assets = manager();
    assets->enqueue(folder.path());
    LogCapture log;
    load(*assets);
    expectOneFinalReportAfterRisingRatios();

    EXPECT_NE(assets->texture("good"), nullptr)
        << "the atlas that reached outside it was refused, so it stays loose";
    EXPECT_EQ(assets->texture("broken"), nullptr);
    EXPECT_EQ(assets->texture("far"), nullptr);
    EXPECT_EQ(assets->sound("noise"), nullptr);
    EXPECT_FALSE(fonts.isRegistered("Ghost"));
    for (const char* expected : {"broken", "empty", "missing.png", "XML contents not recognized: html",
                                 "truncated", "outside", "ghost.png", "noise"}) {
        EXPECT_TRUE(log.contains(expected)) << expected;
    }
}

TEST_F(AssetManagerTest, QueueingRefusesWhatItCannotNameOrFind) {
    const auto assets = manager();
    LogCapture log;
    EXPECT_EQ(assets->enqueue(folder / "nothing-here"), 0u);
    EXPECT_TRUE(log.contains("File or directory not found: '"));
    // The slash at the end leaves an empty last component, so there is no name to store a result
    // under. The refusal comes while queueing, which is why the count below is still 0.
    EXPECT_FALSE(assets->enqueueUrl("https://host/7/"));
    EXPECT_TRUE(log.contains("Could not extract name from String 'https://host/7/'"));
    EXPECT_EQ(assets->queuedCount(), 0u);
}

TEST_F(AssetManagerTest, EmptyQueueReportsOneAtOnceAndNothingLoadsWithoutRenderer) {
    const auto assets = manager();
    ASSERT_TRUE(assets->loadQueue([this](double ratio) { ratios.push_back(ratio); }));
    // No drain lies between the call and this check, so with nothing queued the 1.0 has to be
    // reported before loadQueue returns.
    EXPECT_EQ(ratios, std::vector<double>{1.0});

    AssetManager blind({nullptr, &audio, &http, &queue, &fonts});
    blind.enqueueUrl("https://host/a.png");
    LogCapture log;
    EXPECT_FALSE(blind.loadQueue([this](double ratio) { ratios.push_back(ratio); }));
    EXPECT_TRUE(log.contains("renderer must be ready"));
    EXPECT_TRUE(http.requests().empty());
    // Still the single 1.0 of the first load: a refused load does not call its callback, not even
    // with a 0.
    EXPECT_EQ(ratios.size(), 1u);
}

TEST_F(AssetManagerTest, AddressesLoadLastQueuedFirstWithPartialProgressThatNeverTurnsNaN) {
    const auto assets = manager();
    assets->enqueueUrl("https://host/7/first.png");
    assets->enqueueUrl("https://host/7/second.png");
    ASSERT_TRUE(assets->loadQueue([this](double ratio) { ratios.push_back(ratio); }));
    ASSERT_TRUE(drainUntil(queue, [this] { return !http.pending().empty(); }));
    EXPECT_NE(http.last().url.find("second.png"), std::string::npos);

    // Three reports of 50 bytes with the total unknown, zero and 100. Only the last gives a ratio;
    // dividing by the zero total would not give a usable one. Half of one file out of two, scaled
    // by 0.99, is 0.5 * 0.99 / 2 = 0.2475. The factor keeps even a complete download at 0.495,
    // below the 0.5 reported once the entry is done.
    http.progress(http.last().id, {50, std::nullopt});
    http.progress(http.last().id, {50, 0});
    http.progress(http.last().id, {50, 100});
    queue.drain();
    EXPECT_EQ(ratios, (std::vector<double>{0.0, 0.5 * 0.99 / 2}));

    http.respond(http.last().id, pngBytes(2, 2));
    // The second request goes out only after the first entry has been dealt with, so one pending
    // request together with a ratio of 0.5 marks the point between the two.
    ASSERT_TRUE(drainUntil(queue, [this] { return http.pending().size() == 1 && ratios.back() == 0.5; }));
    EXPECT_NE(http.last().url.find("first.png"), std::string::npos);
    LogCapture log;
    // A failed download still counts as a finished entry; otherwise the ratio would stay at 0.5
    // and the load would never end.
    http.fail(http.last().id, {404, "HTTP 404"});
    ASSERT_TRUE(drainUntil(queue, [this] { return finished(); }));
    EXPECT_TRUE(log.contains("IO error: HTTP 404"));
    expectOneFinalReportAfterRisingRatios();
    EXPECT_NE(assets->texture("second"), nullptr);
    EXPECT_EQ(assets->texture("first"), nullptr);
}

TEST_F(AssetManagerTest, FetchedFilesAreCachedOnlyAfterTheyDecodeAndOnlyOnce) {
    const auto cache = folder / "7";
    // Text instead of a picture, so that any write by the load would be noticed in the comparison
    // below.
    writeFile(cache / "kept.png", "old copy");
    const auto assets = manager();
    assets->setCacheTarget(AssetManager::CacheTarget{cache, false});
    for (const char* name : {"atlas.png", "atlas.xml", "kept.png", "error.png", "photo.jpg", "spin.mp3"}) {
        assets->enqueueUrl(std::string("https://host/7/") + name);
    }
    ASSERT_TRUE(assets->loadQueue([this](double ratio) { ratios.push_back(ratio); }));
    const std::map<std::string, std::string> replies = {
        {"atlas.png", pngBytes(4, 2)},  {"atlas.xml", atlasXml("atlas.png", {"a", "b"})},
        {"kept.png", pngBytes(2, 2)},   {"error.png", "<html>502 Bad Gateway</html>"},
        {"photo.jpg", jpegBytes(2, 2)}, {"spin.mp3", mp3Bytes(0.05)},
    };
    LogCapture log;
    // The condition also acts as the server: it offers every reply on each pass, because requests
    // appear one after another while the load advances and a reply offered once could come before
    // its request.
    ASSERT_TRUE(drainUntil(queue, [&] {
        for (const auto& [name, body] : replies) {
            http.respondTo(name, body);
        }
        return finished();
    }));

    EXPECT_EQ(FileSystem::read(cache / "kept.png"), "old copy") << "an existing copy is not written over";
    EXPECT_FALSE(FileSystem::exists(cache / "error.png")) << "an error page is never cached";
    // Bytes 1 to 3 of a PNG file spell "PNG" after a first byte that is not text. The name changes
    // with the format: photo.jpg is stored as photo.png.
    EXPECT_EQ(FileSystem::read(cache / "photo.png").value_or("").substr(1, 3), "PNG")
        << "a JPEG is kept as PNG";
    EXPECT_EQ(DecodedImage::fromFile((cache / "photo.png").string()).width(), 2);
    EXPECT_EQ(FileSystem::read(cache / "atlas.png"), pngBytes(4, 2)) << "a PNG is kept as it was fetched";
    EXPECT_EQ(DecodedImage::fromFile((cache / "atlas.png").string()).width(), 4);
    // The reply began with an XML declaration and a comment; the cached copy has lost both but
    // keeps the atlas element. XML is therefore not stored byte for byte as PNG files and sounds
    // are.
    const auto xml = FileSystem::read(cache / "atlas.xml").value_or("");
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
    EXPECT_EQ(xml.find("<!--"), std::string::npos);
    EXPECT_NE(xml.find("<TextureAtlas imagePath=\"atlas.png\">"), std::string::npos);
    if (audio.isOpen()) {
        EXPECT_EQ(FileSystem::read(cache / "spin.mp3"), mp3Bytes(0.05)) << "sounds are kept as fetched";
    }
    EXPECT_TRUE(log.contains("saving file to: " + (cache / "photo.png").string()));
    EXPECT_NE(assets->texture("a"), nullptr);
}

TEST_F(AssetManagerTest, PurgeDropsWhatArrivesLateAndTheLoadReportsNoMore) {
    const auto assets = manager();
    assets->setCacheTarget(AssetManager::CacheTarget{folder / "7", false});
    assets->enqueueUrl("https://host/7/late.png");
    writeFile(folder / "local.png", pngBytes(2, 2));
    assets->enqueue(folder / "local.png");
    ASSERT_TRUE(assets->loadQueue([this](double ratio) { ratios.push_back(ratio); }));
    assets->purge();

    // local.png was queued last and loads first, so the request for late.png may not have gone out
    // when purge ran. Either there is no request at all, or replying to it is turned down.
    EXPECT_TRUE(http.requests().empty() || !http.respond(http.last().id, pngBytes(2, 2)));
    // The worker takes jobs in order: once a later load is through, anything of the first is too.
    std::vector<double> later;
    writeFile(folder / "after.png", pngBytes(2, 2));
    assets->enqueue(folder / "after.png");
    ASSERT_TRUE(assets->loadQueue([&later](double ratio) { later.push_back(ratio); }));
    ASSERT_TRUE(drainUntil(queue, [&later] { return !later.empty() && later.back() == 1.0; }));

    // Only the opening 0 of the purged load is here. Its callback stayed silent while the later
    // load, on the same manager and queue, ran to the end.
    EXPECT_EQ(ratios, std::vector<double>{0.0});
    EXPECT_EQ(assets->texture("local"), nullptr);
    EXPECT_EQ(assets->texture("late"), nullptr);
    EXPECT_NE(assets->texture("after"), nullptr);
    EXPECT_FALSE(FileSystem::exists(folder / "7" / "late.png"));
}

// A headless run holds virtual time while any loader of the process has a load running, so a
// load must stop counting however it ends: completed, purged, or its loader gone.
TEST_F(AssetManagerTest, AnyLoadingCountsEveryLoaderUntilItsLoadEndsHoweverItEnds) {
    writeFile(folder / "a.png", pngBytes(2, 2));
    const auto completing = manager();
    const auto purged = manager();
    auto released = manager();
    for (AssetManager* assets : {completing.get(), purged.get(), released.get()}) {
        assets->enqueue(folder / "a.png");
        ASSERT_TRUE(assets->loadQueue());
    }
    // Nothing drains the queue between starting the loads and the next check, so the first load
    // cannot finish in the meantime and hide a wrong count.
    EXPECT_TRUE(AssetManager::anyLoading());
    purged->purge();
    released.reset();
    EXPECT_TRUE(AssetManager::anyLoading()) << "one load is still running";
    ASSERT_TRUE(drainUntil(queue, [&completing] { return !completing->isLoading(); }));
    EXPECT_FALSE(AssetManager::anyLoading());
}

TEST_F(AssetManagerTest, CacheBusterAddsAFreshValueToEveryAddress) {
    double next = 1234.5;
    AssetManager::Options options;
    options.cacheBuster = [&next] { return next++; };
    const auto assets = manager(options);
    assets->enqueueUrl("https://host/7/a.png");
    assets->enqueueUrl("https://host/7/b.png?size=2");
    ASSERT_TRUE(assets->loadQueue());
    ASSERT_TRUE(drainUntil(queue, [this] { return !http.pending().empty(); }));
    // The value is taken in load order, not queue order: b.png was queued second but is requested
    // first and gets 1234.5, leaving 1235.5 for a.png. It is joined with "&" here because the
    // address already has a query, and with "?" below.
    EXPECT_EQ(http.last().url, "https://host/7/b.png?size=2&v=1234.500000");
    http.respond(http.last().id, pngBytes(2, 2));
    ASSERT_TRUE(drainUntil(queue, [this] { return http.requests().size() == 2; }));
    EXPECT_EQ(http.last().url, "https://host/7/a.png?v=1235.500000");
}

TEST_F(AssetManagerTest, DuplicateNamesAreRefused) {
    writeFile(folder / "one" / "coin.png", pngBytes(2, 2));
    writeFile(folder / "two" / "coin.png", pngBytes(4, 4));
    const auto assets = manager();
    // Both files yield the name "coin", and their widths of 2 and 4 show which one was kept.
    assets->enqueue(folder.path());
    LogCapture log;
    load(*assets);
    EXPECT_TRUE(log.contains("Duplicate texture name: coin"));
    ASSERT_NE(assets->texture("coin"), nullptr);
    EXPECT_FLOAT_EQ(assets->texture("coin")->width(), 4.0f) << "the last queued loads first and stays";
}

}  // namespace
}  // namespace engine
