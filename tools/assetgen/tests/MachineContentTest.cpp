// The content server's files for every machine: what the play screen, the tower and the asset checker fetch.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "GeneratedAssets.h"
#include "MachineContent.h"

namespace assetgen::testing {
namespace {

namespace fs = std::filesystem;

// Checks the generated content on disk against the machine list, with one numbered folder per
// machine. The fixture loads the list before each of its tests and skips the test when there is no
// list. The fixture tests then walk the machines: first files and picture sizes, then atlases
// against their pages and names, then sounds decoded through SDL_mixer. The MachineFilesTest cases
// need no machine list file; they feed names and small JSON documents straight to the name check,
// the writer and the parser.
class MachineContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(machineListPath())) {
            GTEST_SKIP() << "no machine list";
        }
        machines_ = MachineList::load(machineListPath());
        std::ifstream in(machineListPath());
        document_ = nlohmann::json::parse(in);
    }

    MachineList machines_;
    nlohmann::json document_;
};

TEST_F(MachineContentTest, EveryMachineHasItsFiles) {
    // An empty or cut-down list would let the loop below pass without checking much, so the count
    // is asserted first.
    ASSERT_GE(machines_.machines.size(), 16u);
    std::set<std::string> themes;
    for (const MachineEntry& m : machines_.machines) {
        // The set drops repeats, so two machines with one theme leave it smaller than the list: 16
        // machines with 15 themes fail the comparison after the loop.
        themes.insert(m.theme);
        const fs::path folder = contentDir() / std::to_string(m.id);
        for (const std::string file :
             {"lobby-hd.png", "spritesheet-hd.png", "spritesheet-hd.xml", "spritesheet-sd.png",
              "spritesheet-sd.xml", "puzzle-hd.png", "lobby-ipadhd.png", "bg-hd.png", "bg-ipadhd.png"}) {
            EXPECT_TRUE(fs::exists(folder / file)) << m.id << "/" << file;
        }
        for (const MachineSymbol& s : m.symbols) {
            EXPECT_TRUE(fs::exists(folder / (s.picture + "-hd.png"))) << m.id << "/" << s.picture;
            EXPECT_TRUE(fs::exists(folder / (s.picture + "-ipadhd.png"))) << m.id << "/" << s.picture;
        }
        // The tower shows its picture at half size and the puzzle is cut from 120 by 96 points at scale 2.
        const DecodedPng lobby = decodePng(folder / "lobby-hd.png"),
                         puzzle = decodePng(folder / "puzzle-hd.png");
        EXPECT_EQ(lobby.width, 240);
        EXPECT_EQ(lobby.height, 260);
        EXPECT_EQ(puzzle.width, 240);
        EXPECT_EQ(puzzle.height, 192);
    }
    EXPECT_EQ(themes.size(), machines_.machines.size()) << "machines share a theme";
    const DecodedPng feed = decodePng(contentDir() / "feed" / "levelup_tower.png");
    EXPECT_GT(feed.width, 0);
}

TEST_F(MachineContentTest, AtlasesHoldEveryNameThePlayScreenAsksFor) {
    for (const MachineEntry& m : machines_.machines) {
        const fs::path folder = contentDir() / std::to_string(m.id);
        std::map<std::string, engine::AtlasRect> sd, hd;
        for (const auto& [file, regions] :
             {std::pair{"spritesheet-sd.xml", &sd}, std::pair{"spritesheet-hd.xml", &hd}}) {
            const engine::TextureAtlasDescription atlas = readAtlas(folder / file);
            // Dropping the last four characters turns spritesheet-sd.xml into spritesheet-sd, so
            // each atlas must name the page beside it and not the other definition's.
            EXPECT_EQ(atlas.imagePath, std::string(file).substr(0, std::string(file).size() - 4) + ".png");
            const DecodedPng page = decodePng(folder / atlas.imagePath);
            for (const engine::SubTextureDescription& sub : atlas.subTextures) {
                const engine::AtlasRect& r = sub.region;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= page.width &&
                            r.y + r.height <= page.height)
                    << m.id << " " << sub.name;
                (*regions)[sub.name] = r;
            }
        }
        std::vector<std::string> wanted = m.atlasNames;
        for (const MachineSymbol& s : m.symbols) {
            wanted.push_back(s.picture);
        }
        for (const std::string& name : wanted) {
            // These stop the test before the lookups below, because operator[] on a map adds an
            // entry for a missing name and the size checks would then compare made-up regions.
            ASSERT_TRUE(hd.count(name)) << m.id << " lacks " << name;
            ASSERT_TRUE(sd.count(name)) << m.id << " lacks " << name << " in sd";
            EXPECT_EQ(hd[name].width, 2 * sd[name].width) << m.id << " " << name;
            EXPECT_EQ(hd[name].height, 2 * sd[name].height) << m.id << " " << name;
        }
        // A reel cell is 80 by 70 points and the atlas loads at scale 2: symbols must fit a cell.
        for (const MachineSymbol& s : m.symbols) {
            EXPECT_LE(hd[s.picture].width, 160) << m.id << " " << s.picture;
            EXPECT_LE(hd[s.picture].height, 140) << m.id << " " << s.picture;
        }
    }
}

TEST_F(MachineContentTest, EverySoundOfTheSoundSetsDecodes) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    // The format matters: Mix_LoadWAV converts each sound to it, and the 16-bit cast below is
    // right only for AUDIO_S16SYS.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const MachineEntry& m : machines_.machines) {
        std::vector<std::string> files;
        for (const std::string role : {"pull", "background", "wheel_spin", "wheel_stop"}) {
            // at() throws for an absent role, so these four are required of each machine, while a
            // missing wins or non_wins list counts as empty.
            files.push_back(m.sounds.at(role).get<std::string>());
        }
        for (const std::string list : {"wins", "non_wins"}) {
            for (const auto& f : m.sounds.value(list, nlohmann::json::array())) {
                files.push_back(f.get<std::string>());
            }
        }
        for (const std::string& file : files) {
            const std::string path = (contentDir() / std::to_string(m.id) / "sounds" / file).string();
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
            const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
            // The floor of 4000 out of 32768 is about -18.3 dBFS, some 2 dB under the quietest
            // expected peak.
            int peak = 0;
            // alen counts bytes and a sample takes two; both interleaved channels are scanned.
            // Widening to int before abs keeps -32768 in range as 32768.
            for (size_t i = 0; i < chunk->alen / 2; ++i) {
                peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            }
            Mix_FreeChunk(chunk);
            // Audible: the machine's music bed, the quietest of its sounds, peaks near -16 dBFS.
            EXPECT_GT(peak, 4000) << path;
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

// Digits, underscores, hyphens and an upper-case extension pass; the empty name, the dot names, a
// space and either kind of slash are refused.
TEST(MachineFilesTest, OnlyPlainNamesBecomeFileNames) {
    for (const std::string ok : {"win_1.mp3", "background.mp3", "a-b.MP3"}) {
        EXPECT_TRUE(isPlainFileName(ok)) << ok;
    }
    for (const std::string bad :
         {"", ".", "..", "../x.mp3", "a/b.mp3", "a\\b.mp3", "x y.mp3", "/etc/passwd"}) {
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    }
}

TEST(MachineFilesTest, AnUnsafeSoundNameIsRefusedBeforeAnythingIsWritten) {
    const nlohmann::json list = nlohmann::json::parse(R"({"machines": [{
        "id": 77, "name": "Test", "theme": "fruit", "symbols": [], "atlas": [],
        "sounds": {"pull": "../../escaped.mp3"}}]})");
    std::ifstream art(assetsDir() / "machine_art.json");
    FontLibrary fonts;
    TextPainter text(fonts);
    MachineContent content(MachineList::parse(list), nlohmann::json::parse(art), manifest().palette, text);
    // A folder of this run's own: builds side by side would otherwise share one.
    std::string folder = (fs::temp_directory_path() / "assetgen-unsafe-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so folder must be writable and holds the
    // real name only after this call.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path root = fs::path(folder) / "content";
    EXPECT_THROW(content.writeMachine(content.machines()[0], root / "77", std::nullopt), std::runtime_error);
    // The bad name climbs two levels: from root/77 it lands beside content, from root/77/sounds it
    // lands in content itself, so both places are looked at.
    EXPECT_FALSE(fs::exists(root.parent_path() / "escaped.mp3"));
    EXPECT_FALSE(fs::exists(root / "escaped.mp3"));
    fs::remove_all(root.parent_path());
}

TEST(MachineFilesTest, MachineListsWithoutPositiveIdsAreRefused) {
    EXPECT_THROW(
        MachineList::parse(nlohmann::json::parse(
            R"({"machines": [{"id": 0, "name": "x", "theme": "fruit", "symbols": [], "atlas": []}]})")),
        std::invalid_argument);
    EXPECT_ANY_THROW(MachineList::parse(nlohmann::json::parse(R"({"machines": [{"name": "no id"}]})")));
}

}  // namespace
}  // namespace assetgen::testing
