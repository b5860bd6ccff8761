/*
 * Drives a machine's asset loader against a fake HTTP client and a storage folder: files are
 * queued, fetched, written under the machine's number and read back as textures, atlases and
 * sounds. Many tests go through visitMachine, which answers pending requests from the server map
 * and pumps frames until the progress callback reports 1.0; others call loadQueue themselves to
 * stop halfway, provoke a refusal or send bad bytes. The machine is a process-wide singleton, so
 * what it has loaded stays until clearOut, which the second-visit tests call to force a reread
 * from storage. Checks on decoded sounds run only when the audio device is open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "common/GameServices.h"
#include "common/MachineSoundFile.h"
#include "common/SingletonAccess.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "support/AssetGameServices.h"
#include "support/TestTexture.h"

namespace {

using asset_testing::AssetGameServices;
using engine::FileSystem;
using engine::testing::atlasXml;
using engine::testing::mp3Bytes;
using engine::testing::pngBytes;

// Ends in a slash so that file names can be appended directly. The 7 has to match the number given
// to enqueueMachineAssets, or the requested addresses are not found in the server map and get a
// 404.
constexpr const char* MACHINE_ROOT = "http://127.0.0.1:8787/content/ios-tessolin/7/";

// GoogleTest builds a new fixture for each test, so recorded requests, server files and ratios
// start afresh, while loader() leads to the shared singleton.
class QuillmoorAssetManagerTest : public ::testing::Test {
protected:
    QuillmoorAssetManager& loader() { return SlotMachineSingleton::getInstance().assetManager(); }

    // What the content server holds for machine 7, by address.
    std::map<std::string, std::string> contentServer() const {
        // Keys are compared with the address exactly as it was requested, so they are
        // percent-encoded: the queued name "big win.mp3" is looked up as big%20win.mp3.
        return {
            {std::string(MACHINE_ROOT) + "spritesheet-hd.png", pngBytes(8, 4)},
            {std::string(MACHINE_ROOT) + "spritesheet-hd.xml",
             atlasXml("spritesheet-hd.png", {"symbol_1", "bg"}, 4)},
            {std::string(MACHINE_ROOT) + "puzzle-hd.png", pngBytes(6, 6)},
            {std::string(MACHINE_ROOT) + "sounds/spin.mp3", mp3Bytes(0.05)},
            {std::string(MACHINE_ROOT) + "sounds/big%20win.mp3", mp3Bytes(0.06)},
        };
    }

    // Opens machine 7 as the play state does and answers every fetch from the content server.
    bool visitMachine(const std::vector<std::string>& sounds = {"spin.mp3", "big win.mp3"}) {
        auto& machine = SlotMachineSingleton::getInstance();
        machine.machineId = 7;
        // The result is passed on to the test: true when at least one file has to be fetched,
        // false when storage already holds them all.
        const bool fetches = machine.assetManager().enqueueMachineAssets(7, sounds);
        // Cleared before the load starts, because the wait below ends on the last value; a 1.0
        // left from an earlier visit could end it too soon.
        ratios.clear();
        machine.assetManager().loadQueue([this](double ratio) { ratios.push_back(ratio); });
        // The predicate does the serving as well as the waiting: each time it is evaluated it
        // answers what is pending, then tests for the end. Fetches that start later are served on
        // a later pass.
        EXPECT_TRUE(services.drainUntil([&] {
            for (const auto id : services.http.pending()) {
                const auto* request = services.http.find(id);
                const auto file = server.find(request->url);
                // An address missing from the map is failed with a 404, so a wrongly encoded name
                // shows up as a failed fetch instead of a request left pending.
                if (file == server.end()) {
                    services.http.fail(id, {404, "HTTP 404"});
                } else {
                    // Reporting half the bytes before the body gives the loader a reason to pass
                    // on ratios between two finished files.
                    services.http.progress(id, {file->second.size() / 2, file->second.size()});
                    services.http.respond(id, file->second);
                }
            }
            // The comparison is exact on purpose: a total that stopped just below 1.0 through
            // rounding would not count as finished.
            return !ratios.empty() && ratios.back() == 1.0;
        }));
        return fetches;
    }

    // Covers answered requests too, in the order they were made, so tests can check both the order
    // and the total over several visits.
    std::vector<std::string> fetchedUrls() const {
        std::vector<std::string> urls;
        for (const auto& request : services.http.requests()) {
            urls.push_back(request.url);
        }
        return urls;
    }

    // Where a sound of the server's name is kept in machine 7's folder.
    std::filesystem::path keptSound(const std::string& name) const {
        // Only for names the loader accepts and can keep: the arrow needs a result from
        // fromServerName, and value() throws when the name has no kept form.
        return services.storage / "7" / MachineSoundFile::fromServerName(name)->keptName().value();
    }

    AssetGameServices services;
    // Tests that need further sounds add them here before they call visitMachine.
    std::map<std::string, std::string> server = contentServer();
    std::vector<double> ratios;
};

TEST_F(QuillmoorAssetManagerTest, FirstVisitFetchesLastQueuedFirstAndKeepsEveryFileUnderTheMachine) {
    EXPECT_TRUE(visitMachine());

    // The list is the queue read backwards: the sounds, queued last, are fetched first, and the
    // sheet's picture comes at the end.
    EXPECT_EQ(fetchedUrls(), (std::vector<std::string>{std::string(MACHINE_ROOT) + "sounds/big%20win.mp3",
                                                       std::string(MACHINE_ROOT) + "sounds/spin.mp3",
                                                       std::string(MACHINE_ROOT) + "puzzle-hd.png",
                                                       std::string(MACHINE_ROOT) + "spritesheet-hd.xml",
                                                       std::string(MACHINE_ROOT) + "spritesheet-hd.png"}));
    std::vector<double> steps;
    // With five files each finished one is worth 0.2, so whole steps are the ratios for which r *
    // 5 is an integer: 0.6 gives 3 and is copied, 0.1 gives 0.5 and is dropped. The tolerance
    // takes up floating-point rounding.
    std::ranges::copy_if(ratios, std::back_inserter(steps),
                         [](double r) { return std::abs(r * 5 - std::round(r * 5)) < 1e-9; });
    // Six values for five files, because 0 is reported before any file is done: 0, 0.2, 0.4, 0.6,
    // 0.8, 1.0. A step reported twice would break the count.
    ASSERT_EQ(steps.size(), 6u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], 0.2 * static_cast<double>(i), 1e-9);
    }
    EXPECT_EQ(ratios.back(), 1.0);
    EXPECT_GT(ratios.size(), steps.size()) << "partial values while each fetch runs";

    const auto machineFolder = services.storage / "7";
    for (const char* kept : {"spritesheet-hd.png", "spritesheet-hd.xml", "puzzle-hd.png"}) {
        EXPECT_TRUE(FileSystem::isFile(machineFolder / kept)) << kept;
    }
    EXPECT_EQ(FileSystem::read(keptSound("spin.mp3")),
              server.at(std::string(MACHINE_ROOT) + "sounds/spin.mp3"));
    EXPECT_TRUE(FileSystem::isFile(keptSound("big win.mp3")));
    // Sounds lie directly in the machine's folder under their kept names; the server's sounds/
    // level is not copied to disk.
    EXPECT_FALSE(FileSystem::exists(machineFolder / "sounds"));
    // symbol_1 exists only as a region of the atlas, so finding it shows that the sheet's picture
    // and its XML were joined although they arrived separately, the XML first.
    EXPECT_NE(loader().getTexture("symbol_1"), nullptr);
    EXPECT_NE(loader().getTexture("puzzle-hd"), nullptr);
    EXPECT_NE(loader().getTextureAtlas("spritesheet-hd"), nullptr);
    if (services.audio.isOpen()) {
        // Sounds are listed by name without the .mp3 extension.
        EXPECT_EQ(loader().getSoundNames(), (std::vector<std::string>{"big win", "spin"}));
    }
}

TEST_F(QuillmoorAssetManagerTest, SecondVisitReadsTheStorageFolderAndDownloadsNothing) {
    visitMachine();
    // Drops the loaded textures, so those found after the second visit must have been rebuilt from
    // the stored files.
    SlotMachineSingleton::getInstance().clearOut();
    // The request list keeps growing across visits, so the second visit is judged by whether this
    // total stays the same.
    const std::size_t firstVisitRequests = services.http.requests().size();

    EXPECT_FALSE(visitMachine()) << "nothing fetched, so no progress bar";
    EXPECT_EQ(services.http.requests().size(), firstVisitRequests);
    EXPECT_NE(loader().getTexture("symbol_1"), nullptr);
    EXPECT_NE(loader().getTexture("puzzle-hd"), nullptr);
}

TEST_F(QuillmoorAssetManagerTest, EverySoundNameIsKeptInItsOwnFileAndReadBackFromItOnTheNextVisit) {
    // Names that a careless mapping to file names would merge or fail to write: spin in three
    // spellings of case, ü as one code point and as u with a combining mark, %73pin, which decodes
    // to spin, con, which Windows reserves, a name ending in a dot and a blank, bytes that are not
    // valid UTF-8, and 400 plus signs, more than the 255 bytes many file systems allow for one
    // name.
    const std::vector<std::string> names = {
        "spin.mp3",     "spin+1.mp3",   "spin.v2.mp3",   "Spin.mp3",
        "SPIN.MP3",     "spin.mp3.mp3", ".spin.mp3",     "sp in.mp3",
        "%73pin.mp3",   "\xC3\xBC.mp3", "u\xCC\x88.mp3", "\xE6\x97\xA5\xE6\x9C\xAC.mp3",
        "\xFF\xFE.mp3", "con.mp3",      "trailing. ",    std::string(400, '+') + ".mp3"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each sound a different length, so a sound read from another's file shows.
        server[std::string(MACHINE_ROOT) + "sounds/" + engine::percentEncode(names[i])] =
            engine::testing::mp3Bytes(0.03 + 0.06 * static_cast<double>(i));
    }
    engine::LogCapture log;
    visitMachine(names);
    // Three machine files and one request for each of the 16 sounds make 19; a name that was
    // refused or merged with another would lower the total.
    EXPECT_EQ(services.http.requests().size(), 3 + names.size());
    EXPECT_FALSE(log.contains("Duplicate sound name"));
    // Compares stored bytes, so this part holds without an audio device; the decoded sounds are
    // compared further down.
    for (const auto& name : names) {
        const std::string address = std::string(MACHINE_ROOT) + "sounds/" + engine::percentEncode(name);
        EXPECT_EQ(FileSystem::read(keptSound(name)), server.at(address)) << name;
    }

    SlotMachineSingleton::getInstance().clearOut();
    const std::size_t firstVisitRequests = services.http.requests().size();
    EXPECT_FALSE(visitMachine(names)) << "every sound read from the storage folder";
    EXPECT_EQ(services.http.requests().size(), firstVisitRequests);
    if (!services.audio.isOpen()) {
        return;
    }
    for (const auto& name : names) {
        const std::string address = std::string(MACHINE_ROOT) + "sounds/" + engine::percentEncode(name);
        const auto sound = loader().getSound(MachineSoundFile::soundNameOf(name));
        // Has to be the assertion that stops the test, since sound is dereferenced in the next
        // check.
        ASSERT_NE(sound, nullptr) << name;
        // The expected length is measured by decoding the server's bytes, not taken from the
        // number given to mp3Bytes, so rounding in the encoding affects both sides alike.
        EXPECT_DOUBLE_EQ(sound->lengthSeconds(),
                         engine::Sound::fromBytes(services.audio, server.at(address))->lengthSeconds())
            << name;
    }
}

TEST_F(QuillmoorAssetManagerTest, WithoutCachedAssetsEveryFileIsFetchedAndWrittenOver) {
    GameConstants::USE_CACHED_ASSETS = false;
    // Puts a file where the loader keeps the puzzle picture. If storage were still consulted, that
    // fetch would be skipped and the count below would be 2.
    engine::testing::writeFile(services.storage / "7" / "puzzle-hd.png", "stale");
    // The braces pass an empty list, not the default argument, which leaves the machine's three
    // files and no sounds.
    EXPECT_TRUE(visitMachine({}));
    EXPECT_EQ(services.http.requests().size(), 3u);
    const auto puzzle = FileSystem::read(services.storage / "7" / "puzzle-hd.png").value_or("");
    // A PNG starts with byte 0x89 followed by the letters PNG, so three characters from position 1
    // identify it; the old content "stale" would give "tal".
    EXPECT_EQ(puzzle.substr(1, 3), "PNG");
}

TEST_F(QuillmoorAssetManagerTest, SoundNamesThatAreNoPlainNamesAreRefused) {
    engine::LogCapture log;
    // Just one of the five is a plain file name. Two contain a folder separator, ".." is the
    // parent folder itself, and the empty string names no file.
    visitMachine({"../../evil.mp3", "sub/dir.mp3", "..", "", "spin.mp3"});
    EXPECT_EQ(services.http.requests().size(), 4u) << "the three machine files and spin.mp3";
    for (const auto& url : fetchedUrls()) {
        EXPECT_EQ(url.find(".."), std::string::npos) << url;
    }
    EXPECT_TRUE(log.contains("Skipping the sound file '../../evil.mp3'"));
    // Two levels up from storage/7/sounds is the storage folder, and two levels up from storage/7
    // is its parent, so both places are checked.
    EXPECT_FALSE(FileSystem::exists(services.storage / "evil.mp3"));
    EXPECT_FALSE(FileSystem::exists(services.storage.path().parent_path() / "evil.mp3"));
}

TEST_F(QuillmoorAssetManagerTest, ASoundNameTooLongToKeepIsFetchedOnEveryVisit) {
    // The test above keeps a name of 400 plus signs, while this one of 1000 is too long, so the
    // limit lies somewhere between the two.
    const std::string name = std::string(1000, '+') + ".mp3";
    server[std::string(MACHINE_ROOT) + "sounds/" + engine::percentEncode(name)] =
        engine::testing::mp3Bytes(0.05);
    engine::LogCapture log;
    visitMachine({name});
    EXPECT_TRUE(log.contains("Not keeping the sound file '" + name + "': its name is too long"));
    SlotMachineSingleton::getInstance().clearOut();
    // Still true although the three machine files now come from storage, because the sound alone
    // needs a fetch.
    EXPECT_TRUE(visitMachine({name}));
    EXPECT_EQ(services.http.requests().size(), 4u + 1u) << "the machine's three files once, the sound twice";
    if (services.audio.isOpen()) {
        // Not being kept affects only the disk: the sound is loaded from the fetched bytes and
        // found under its name without the extension.
        EXPECT_NE(loader().getSound(std::string(1000, '+')), nullptr);
    }
}

TEST_F(QuillmoorAssetManagerTest, FilesArrivingAfterTheMachineWasLeftLandNowhere) {
    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = 7;
    machine.assetManager().enqueueMachineAssets(7, {});
    bool reported = false;
    // The opening report of 0 leaves the flag false, so it stands for real progress only.
    machine.assetManager().loadQueue([&reported](double ratio) { reported = ratio > 0; });
    ASSERT_TRUE(services.drainUntil([this] { return !services.http.pending().empty(); }));
    const auto inFlight = services.http.pending().front();

    machine.clearOut();
    // Moves on to another machine so that a late write that went by the current machineId would
    // show up as folder 8.
    machine.machineId = 8;
    EXPECT_FALSE(services.http.respond(inFlight, pngBytes(6, 6))) << "the fetch was cancelled";
    // Gives work put off to a later frame the chance to run before the checks that nothing
    // happened.
    services.advance(0.2);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(FileSystem::exists(services.storage / "8"));
    EXPECT_FALSE(FileSystem::exists(services.storage / "7"));
}

TEST_F(QuillmoorAssetManagerTest, ARefusedLoadTellsItsCallerOnTheNextFrameInsteadOfLeavingItWaiting) {
    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = 7;
    machine.assetManager().enqueueMachineAssets(7, {});
    machine.assetManager().loadQueue([](double) {});
    // No request of the first load has been answered, so that load is still running and the next
    // loadQueue call is refused.
    machine.assetManager().enqueueMachineAssets(7, {});
    std::vector<double> refusedRatios;
    int refusals = 0;
    machine.assetManager().loadQueue([&refusedRatios](double ratio) { refusedRatios.push_back(ratio); },
                                     [&refusals] { ++refusals; });
    EXPECT_EQ(refusals, 0) << "never inside the call that was refused";
    // A single frame is enough: the refusal is put off until the next frame, not for a length of
    // time.
    services.advance(1.0 / 60.0);
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(refusedRatios.empty());

    // Refused again, but the machine is left before the next frame: nobody is told any more.
    machine.assetManager().loadQueue({}, [&refusals] { ++refusals; });
    machine.clearOut();
    services.advance(0.1);
    EXPECT_EQ(refusals, 1);

    // Without a renderer the loader refuses every load.
    GameServices::install({.juggler = services.juggler});
    QuillmoorAssetManager unable;
    unable.loadQueue({}, [&refusals] { ++refusals; });
    services.advance(1.0 / 60.0);
    EXPECT_EQ(refusals, 2);
}

TEST_F(QuillmoorAssetManagerTest, AFileIsKeptUnderTheMachineItWasQueuedFor) {
    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = 7;
    machine.assetManager().enqueueAddress(std::string(MACHINE_ROOT) + "puzzle-hd.png");
    bool done = false;
    machine.assetManager().loadQueue([&done](double ratio) { done = ratio == 1.0; });
    ASSERT_TRUE(services.drainUntil([this] { return !services.http.pending().empty(); }));
    machine.machineId = 8;  // the context moved on while the fetch ran
    services.http.respondNext(pngBytes(6, 6));
    ASSERT_TRUE(services.drainUntil([&done] { return done; }));
    // The target folder is settled before the bytes arrive. Taking it from machineId at the moment
    // of writing would give 8.
    EXPECT_TRUE(FileSystem::isFile(services.storage / "7" / "puzzle-hd.png"));
    EXPECT_FALSE(FileSystem::exists(services.storage / "8"));
}

TEST_F(QuillmoorAssetManagerTest, FailedFetchesAndBadBytesAreLoggedAndNeverKept) {
    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = 7;
    machine.assetManager().enqueueMachineAssets(7, {"spin.mp3"});
    ratios.clear();
    machine.assetManager().loadQueue([this](double ratio) { ratios.push_back(ratio); });
    engine::LogCapture log;
    // The predicate runs on every pass, so the bad answers reach the files whatever the order in
    // which they are requested.
    ASSERT_TRUE(services.drainUntil([this] {
        services.http.failTo("spin.mp3", {0, "Connection refused"});
        services.http.respondTo("puzzle-hd.png", "<html>Service Unavailable</html>");
        services.http.respondTo("spritesheet-hd.xml", "<html><body>moved</body></html>");
        // Twenty bytes hold the PNG signature (8), the length and type of the header chunk (8) and
        // the width (4), so the data begins like a picture but cannot be decoded.
        services.http.respondTo("spritesheet-hd.png", std::string(pngBytes(8, 4)).substr(0, 20));
        return !ratios.empty() && ratios.back() == 1.0;
    }));
    // The end is reported exactly once even when no file succeeded; a caller that acts on 1.0
    // would otherwise act twice.
    EXPECT_EQ(std::ranges::count(ratios, 1.0), 1);
    EXPECT_TRUE(log.contains("IO error: Connection refused"));
    EXPECT_TRUE(log.contains("XML contents not recognized: html"));
    // Bytes have to be checked before they are written. A bad file in storage would be taken for a
    // finished download on the next visit.
    EXPECT_FALSE(FileSystem::exists(services.storage / "7"));
    EXPECT_EQ(loader().getTexture("puzzle-hd"), nullptr);
}

TEST_F(QuillmoorAssetManagerTest, PicturesItDoesNotHoldComeFromThePackagedSet) {
    Assets::init({});
    const auto packaged = TestTexture::make(1, 1);
    const auto own = TestTexture::make(1, 1);
    Assets::manager()->addTexture("button_blank_square", packaged);
    // This name is in both sets, so it shows which one wins; button_blank_square is only in the
    // packaged set and shows the fallback.
    Assets::manager()->addTexture("bg", packaged);
    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = 3;
    machine.setMachineColors({"ff0000", "zz", "12zz"});
    machine.assetManager().addTexture("bg", own);
    EXPECT_EQ(machine.assetManager().getTexture("bg"), own);
    EXPECT_EQ(machine.assetManager().getTexture("button_blank_square"), packaged);
    // Hex digits are read up to the first invalid character: "zz" has none and gives 0, "12zz"
    // gives 0x12. The list has five places, and the two that were not supplied get 0x444444.
    EXPECT_EQ(machine.machineColors(), (std::vector<std::uint32_t>{0xFF0000, 0, 0x12, 0x444444, 0x444444}));

    machine.clearOut();
    EXPECT_EQ(machine.machineId, 0);
    // With the machine's own picture gone, the same name now leads to the packaged one.
    EXPECT_EQ(machine.assetManager().getTexture("bg"), packaged);
    EXPECT_EQ(machine.machineColors(), std::vector<std::uint32_t>(5, 0x444444));
    EXPECT_EQ(machine.soundtrack, nullptr);
    EXPECT_FLOAT_EQ(machine.assetManager().scaleFactor(), 2.0f);
}

TEST_F(QuillmoorAssetManagerTest, SingletonsRefuseASecondInstance) {
    // The constructors can be called from outside, so a second instance is stopped at run time by
    // a throw, not by the compiler.
    EXPECT_THROW(SlotMachineSingleton(nullptr), InvalidSingletonAccess);
    EXPECT_THROW(SoundPlayer(nullptr), InvalidSingletonAccess);
    EXPECT_THROW(SoundtrackDefinitions(nullptr), InvalidSingletonAccess);
}

}  // namespace
