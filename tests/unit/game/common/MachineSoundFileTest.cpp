/*
 * Pins down what is derived from a sound file name sent by the server: the name it is kept under
 * locally, the path it is fetched from and the name it is played by. Names that are not plain file
 * names are refused outright, while a name too long to keep is accepted without a kept name. Kept
 * names must stay distinct and portable, so they are compared here as a file system that ignores
 * case would see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "common/MachineSoundFile.h"
#include "engine/storage/SafePath.h"

namespace {

// Takes unsigned char because std::tolower is undefined for negative values, which bytes above
// 0x7F can be where char is signed.
std::string folded(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Splits at each slash and keeps empty pieces, so "a//b" gives "a", "" and "b". A path without a
// slash is one component.
std::vector<std::string> componentsOf(const std::string& path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        components.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    components.push_back(path.substr(start));
    return components;
}

TEST(MachineSoundFileTest, KeptNamesDifferForEveryTwoServerNamesAndAreSafeOnAnyFileSystem) {
    // Chosen to collide under careless mapping: names differing in case, names that become another
    // entry once percent-decoded, a composed and a decomposed ü, and bytes that are not valid
    // UTF-8. Others are awkward on some systems, such as "con" or a colon. The long ones differ by
    // one character, so cutting them short would merge them.
    const std::vector<std::string> names = {"spin.mp3",
                                            "spin+1.mp3",
                                            "spin.v2.mp3",
                                            "spin",
                                            "spin.",
                                            "spin.mp3.mp3",
                                            "Spin.mp3",
                                            "SPIN.MP3",
                                            "sPiN.mp3",
                                            ".spin.mp3",
                                            "spin.mp3 ",
                                            "sp in.mp3",
                                            "%73pin.mp3",
                                            "%2573pin.mp3",
                                            "s%pin.mp3",
                                            "\xC3\xBC.mp3",
                                            "u\xCC\x88.mp3",
                                            "\xC3\x9C.mp3",
                                            "\xE6\x97\xA5\xE6\x9C\xAC.mp3",
                                            "\xFF.mp3",
                                            "\xFE.mp3",
                                            "con",
                                            "a:b.mp3",
                                            "a*b?.mp3",
                                            "~",
                                            "-",
                                            "_",
                                            std::string(199, 'x'),
                                            std::string(200, 'x'),
                                            std::string(201, 'x'),
                                            std::string(500, '+'),
                                            std::string(500, '+') + "+"};
    std::set<std::string> kept;
    for (const auto& name : names) {
        const auto file = MachineSoundFile::fromServerName(name);
        ASSERT_TRUE(file) << name;
        ASSERT_TRUE(file->keptName()) << name;
        const std::string& path = *file->keptName();
        // insert() reports false when an earlier name already folded to the same path.
        EXPECT_TRUE(kept.insert(folded(path)).second) << name << " shares its file: " << path;
        EXPECT_TRUE(path.ends_with(".mp3")) << path;
        for (const auto& component : componentsOf(path)) {
            EXPECT_TRUE(engine::isPlainName(component)) << path;
            // The extra four bytes leave room for the ".mp3" added after the escaped name.
            EXPECT_LE(component.size(), MachineSoundFile::kComponentBytes + 4) << path;
            EXPECT_NE(component.front(), '.') << path;
            EXPECT_TRUE(std::ranges::all_of(component, [](unsigned char c) { return c < 0x80; })) << path;
        }
    }
    // Plus becomes %2b and the dot %2e, then ".mp3" is appended, so the name's own ending is
    // escaped as well.
    EXPECT_EQ(MachineSoundFile::fromServerName("spin+1.mp3")->keptName(), "spin%2b1%2emp3.mp3");
}

TEST(MachineSoundFileTest, TheServerNameGivesTheAddressAndTheNameTheSoundIsPlayedBy) {
    // The sound name loses the first ".mp3", wherever it stands: "a.mp3b.mp3" becomes "ab.mp3".
    // The match is case-sensitive, so "SPIN.MP3" stays whole. Paths use uppercase hex escapes,
    // unlike kept names.
    const struct {
        std::string server;
        std::string path;
        std::string sound;
    } cases[] = {
        {"spin.mp3", "sounds/spin.mp3", "spin"},           {"big win.mp3", "sounds/big%20win.mp3", "big win"},
        {"spin+1.mp3", "sounds/spin%2B1.mp3", "spin+1"},   {"spin.v2.mp3", "sounds/spin.v2.mp3", "spin.v2"},
        {"x.mp3.mp3", "sounds/x.mp3.mp3", "x.mp3"},        {"a.mp3b.mp3", "sounds/a.mp3b.mp3", "ab.mp3"},
        {"\xC3\xBC.mp3", "sounds/%C3%BC.mp3", "\xC3\xBC"}, {"SPIN.MP3", "sounds/SPIN.MP3", "SPIN.MP3"},
    };
    for (const auto& c : cases) {
        const auto file = MachineSoundFile::fromServerName(c.server);
        ASSERT_TRUE(file) << c.server;
        EXPECT_EQ(file->serverPath(), c.path);
        EXPECT_EQ(file->soundName(), c.sound);
    }
}

TEST(MachineSoundFileTest, NamesThatAreNoPlainFileNameOrTooLongToKeepAreSaidSo) {
    // Covers the empty name, the two dot names, both kinds of slash and control characters.
    for (const char* bad : {"", ".", "..", "a/b.mp3", "a\\b.mp3", "tab\t.mp3", "del\x7f.mp3"}) {
        EXPECT_FALSE(MachineSoundFile::fromServerName(bad)) << bad;
    }
    // Each plus takes three characters once escaped, making over 3000 in all. keptName() is then
    // empty and has to be checked before use, while the sound name still works.
    const auto huge = MachineSoundFile::fromServerName(std::string(1000, '+') + ".mp3");
    ASSERT_TRUE(huge);
    EXPECT_FALSE(huge->keptName());
    EXPECT_EQ(huge->soundName(), std::string(1000, '+'));
}

}  // namespace
