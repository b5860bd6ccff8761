/*
 * Runs AssetManagerNoCache against a fake HTTP service: a test queues addresses, then load()
 * starts the queue and answers the pending requests from an in-memory map until the loader reports
 * 1. The map, the recorded ratios and the services live in the fixture, so a test adds files
 * before load() and afterwards reads back what was requested, in which order, and how progress
 * moved. An address absent from the map becomes a 404, which is how a failing file is set up. The
 * table of names needs none of this and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CheckMachineAssets/AssetManagerNoCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "support/AssetGameServices.h"

namespace {

using asset_testing::AssetGameServices;
using engine::testing::atlasXml;
using engine::testing::pngBytes;

constexpr const char* ROOT = "http://127.0.0.1:8787/content/ios-tessolin/2/";

std::string at(const std::string& file) {
    return std::string(ROOT) + file;
}

// The address a request asked for, without the loader's "?v=" value.
std::string withoutBuster(const std::string& url) {
    // Without the marker, find returns npos and substr then keeps the whole address.
    return url.substr(0, url.find("?v="));
}

class AssetManagerNoCacheTest : public ::testing::Test {
protected:
    // Loads the queue, answering every fetch from `server` (half a progress report first) and
    // failing the rest with a 404, until the loader reports 1.
    void load(AssetManagerNoCache& loader) {
        loader.loadQueue([this](double ratio) { ratios.push_back(ratio); });
        // A fatal failure here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(services.drainUntil([&] {
            for (const auto id : services.http.pending()) {
                const auto file = server.find(withoutBuster(services.http.find(id)->url));
                if (file == server.end()) {
                    services.http.fail(id, {404, "HTTP 404"});
                } else {
                    services.http.progress(id, {file->second.size() / 2, file->second.size()});
                    // This report has no total, so the loader must handle an unknown size without
                    // producing a ratio that is not finite.
                    services.http.progress(id, {file->second.size(), std::nullopt});
                    services.http.respond(id, file->second);
                }
            }
            // The empty check comes first because back() on an empty vector is undefined.
            return !ratios.empty() && ratios.back() == 1.0;
        }));
    }

    std::vector<std::string> fetched() const {
        std::vector<std::string> urls;
        for (const auto& request : services.http.requests()) {
            urls.push_back(request.url);
        }
        return urls;
    }

    AssetGameServices services;
    std::map<std::string, std::string> server = {
        {at("spritesheet-hd.png"), pngBytes(8, 4)},
        {at("spritesheet-hd.xml"), atlasXml("spritesheet-hd.png", {"bg", "ankh"}, 4)},
    };
    std::vector<double> ratios;
};

TEST(AssetManagerNoCacheNames, AnAddressIsNamedByItsLastComponentWithoutExtensionOrQuery) {
    // The query is cut before the extension, and %20 is decoded to a space. An address ending in a
    // slash has an empty last component, which gives no name at all instead of an empty one.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {at("spritesheet-hd.png"), "spritesheet-hd"},
        {at("sounds/big%20win.mp3"), "big win"},
        {"a/b.png?x=1", "b"},
        {"http://host/folder/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, name] : cases) {
        EXPECT_EQ(AssetManagerNoCache::getName(address), name) << address;
    }
}

TEST_F(AssetManagerNoCacheTest, TheDescriptionComesFirstAndTheAtlasTakesOverItsPicture) {
    // The draws are used up in request order: 0.25 * 10000 = 2500 for the first fetch and 0.99995
    // * 10000 = 9999.5 for the second, which shows that the fraction is not rounded away.
    services.setRandomDraws({0.25, 0.99995});
    AssetManagerNoCache loader(2);
    loader.enqueue({at("spritesheet-hd.png"), at("spritesheet-hd.xml")});
    load(loader);

    // Last queued first, each with a fresh value below 10000 written with its fraction.
    ASSERT_EQ(fetched().size(), 2u);
    EXPECT_EQ(fetched()[0], at("spritesheet-hd.xml") + "?v=2500.000000");
    EXPECT_EQ(fetched()[1], at("spritesheet-hd.png") + "?v=9999.500000");

    // 0 at once, a share during the first download, 0.5, a share of the second, then 1 once.
    ASSERT_GE(ratios.size(), 5u);
    EXPECT_EQ(ratios.front(), 0.0);
    // One file of two is 0.5. Counting it exactly once means that neither the last progress report
    // nor the start of the second download repeats it.
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 0.5), 1);
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    EXPECT_TRUE(std::any_of(ratios.begin(), ratios.end(), [](double r) { return r > 0 && r < 0.5; }));
    EXPECT_TRUE(std::any_of(ratios.begin(), ratios.end(), [](double r) { return r > 0.5 && r < 1; }));
    // NaN compares false with everything, so the sort check above could let one through; this
    // check cannot.
    EXPECT_TRUE(std::all_of(ratios.begin(), ratios.end(), [](double r) { return std::isfinite(r); }));

    ASSERT_NE(loader.getTextureAtlas("spritesheet-hd"), nullptr);
    EXPECT_EQ(loader.getTextureNames(), (std::vector<std::string>{"ankh", "bg"})) << "no loose picture";
    const auto bg = loader.getTexture("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_FLOAT_EQ(bg->width(), 2.0f) << "4 pixels at scale factor 2";
    EXPECT_EQ(loader.getTexture("button_blank"), nullptr) << "no packaged fallback";
}

TEST_F(AssetManagerNoCacheTest, FilesThatFailOrClashAreSkippedAndOneStillComes) {
    server[at("lobby.png")] = pngBytes(4, 4);
    server[at("copy/lobby.png")] = pngBytes(2, 2);
    server[at("odd.xml")] = "<nothing/>";
    AssetManagerNoCache loader(1);
    // Requests go out in reverse, so copy/lobby.png arrives before lobby.png. Names ignore the
    // folder, so both claim "lobby".
    loader.enqueue({at("lobby.png"), at("missing.png"), at("odd.xml"), at("copy/lobby.png")});
    load(loader);

    EXPECT_EQ(fetched().size(), 4u) << "every file is still asked for";
    EXPECT_EQ(ratios.back(), 1.0);
    EXPECT_TRUE(services.log.contains("Duplicate texture name: lobby"));
    EXPECT_EQ(loader.getTexture("missing"), nullptr);
    const auto lobby = loader.getTexture("lobby");
    ASSERT_NE(lobby, nullptr);
    // At scale factor 1 the width equals the pixel count: 2 is the copy, while 4 would mean the
    // later picture had replaced it.
    EXPECT_FLOAT_EQ(lobby->width(), 2.0f) << "the first to arrive (queued last) keeps the name";
}

TEST_F(AssetManagerNoCacheTest, AnEmptyQueueReportsOneAtOnce) {
    AssetManagerNoCache loader(1);
    loader.loadQueue([this](double ratio) { ratios.push_back(ratio); });
    // Comparing the whole list also rules out a leading 0 before the 1.
    EXPECT_EQ(ratios, (std::vector<double>{1.0}));
    EXPECT_TRUE(fetched().empty());
}

TEST_F(AssetManagerNoCacheTest, PurgeThenDisposeReleaseEveryTextureOnce) {
    server[at("lobby.png")] = pngBytes(4, 4);
    AssetManagerNoCache loader(2);
    loader.enqueue({at("spritesheet-hd.png"), at("spritesheet-hd.xml"), at("lobby.png")});
    load(loader);
    // The returned shared pointers die at the end of their statements, so later expiry shows that
    // the loader let go of its own references.
    std::weak_ptr<engine::Texture> loose = loader.getTexture("lobby");
    std::weak_ptr<engine::TextureAtlas> atlas = loader.getTextureAtlas("spritesheet-hd");
    ASSERT_FALSE(loose.expired());
    ASSERT_FALSE(atlas.expired());

    loader.purge();
    EXPECT_TRUE(loose.expired());
    EXPECT_TRUE(atlas.expired());
    // Disposing after a purge finds nothing left to release, and lookups must still answer null
    // afterwards.
    loader.dispose();
    EXPECT_EQ(loader.getTexture("bg"), nullptr);
}

}  // namespace
