/*
 * Feeds fixed inputs to static rule functions and compares what they return: text becomes a
 * machine id, a relative path becomes a content address, a machine's items and sounds become a
 * list of rows, and a scroll offset decides which rows show. The id is the first folder of the
 * paths that the row plan builds, and the address rule takes paths of that same shape. An empty
 * optional stands for a refused input or an unspecified sound, so it must be tested before use.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CheckMachineAssets/CheckMachineList.h"
#include "CheckMachineAssets/CheckMachineListItemImage.h"
#include "CheckMachineAssets/CheckMachineListItemSound.h"
#include "CheckMachineAssets/ContentAddress.h"
#include "CheckMachineAssets/MachineIdText.h"
#include "GameConstants.h"
#include "support/GameTest.h"

namespace {

using Row = CheckMachineList::RowPlan;

TEST(MachineIdTextTest, TheLeadingWholeNumberIsTheIdAndNoNumberMeansOne) {
    // Text without digits falls back to 1, and so does "0x", which does not count as the number 0.
    // A number outside 32 bits is refused, neither clamped nor replaced by 1: 2147483647 passes
    // and 2147483648 does not. Hexadecimal works too, 0x1F being 16 + 15 = 31.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"2", 2},
        {"12ab", 12},
        {" -7", -7},
        {"0x1F", 31},
        {"abc", 1},
        {"", 1},
        {"+5", 5},
        {"0x", 1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"0x100000000", std::nullopt},
    };
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(MachineIdText::read(text), id) << '"' << text << '"';
    }
}

struct ContentAddressTest : GameTest {};

TEST_F(ContentAddressTest, PathsOnlyGoDownAndEverySegmentIsEncoded) {
    const std::string root = GameConstants::STATIC_ROOT();
    // Encoding applies within a segment, so slashes survive while "?" and "#" cannot begin a query
    // or fragment. Dot segments, empty segments, a leading slash, a backslash or a control
    // character refuse the whole path; nothing is repaired.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"2/bg.png", root + "2/bg.png"},
        {"2/sounds/big win.mp3", root + "2/sounds/big%20win.mp3"},
        {"2/a?b#c.png", root + "2/a%3Fb%23c.png"},
        {"2/../1/bg.png", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"2\\bg.png", std::nullopt},
        {"2//bg.png", std::nullopt},
        {"2/./bg.png", std::nullopt},
        {"", std::nullopt},
        {std::string("2/a\nb.png"), std::nullopt},
    };
    for (const auto& [path, address] : cases) {
        EXPECT_EQ(ContentAddress::of(path), address) << path;
    }
}

TEST(CheckMachineListRulesTest, RowsFollowTheFixedPicturesTheItemsAndTheSoundRoles) {
    const auto sounds = nlohmann::json{{"pull", "pull.mp3"},
                                       {"background", "background.mp3"},
                                       {"wheel_stop", "stop.mp3"},
                                       {"wins", {"win_1.mp3", "win_2.mp3"}}};
    // The braces make a one-element array. Item paths already carry the machine folder, whereas
    // sound names get "2/sounds/" put in front.
    const auto rows = CheckMachineList::rowsFor(2, nlohmann::json{"2/ankh.png"}, sounds);
    // The sound rows keep a fixed role order. A JSON object iterates by sorted key, which would
    // put "background" before "pull".
    const std::vector<Row> expected = {
        {false, "", "2/lobby.png"},
        {false, "", "2/bg.png"},
        {false, "", "2/ankh.png"},
        {true, "pull", "2/sounds/pull.mp3"},
        {true, "background", "2/sounds/background.mp3"},
        {true, "wheel_spin", std::nullopt},  // missing from the set: "not specified"
        {true, "wheel_stop", "2/sounds/stop.mp3"},
        {true, "win", "2/sounds/win_1.mp3"},
        {true, "win", "2/sounds/win_2.mp3"},
    };
    EXPECT_EQ(rows, expected);

    // No items and no sound set: the two fixed pictures and four unspecified sounds.
    const auto bare = CheckMachineList::rowsFor(5, nlohmann::json(), nlohmann::json());
    ASSERT_EQ(bare.size(), 6u);
    EXPECT_EQ(bare[1].path, "5/bg.png");
    EXPECT_EQ(bare[5], (Row{true, "wheel_stop", std::nullopt}));
}

TEST(CheckMachineListRulesTest, RowsWhollyOutsideTheWindowAreHidden) {
    // 30 rows of 50 scrolled to 400: rows 7 to 12 show.
    std::vector<int> shown;
    for (int i = 0; i < 30; ++i) {
        // Row i starts at 50 * i. Row 7 ends at 400, touching the window's top, and row 12 starts
        // at 600, touching its bottom; touching counts as shown.
        if (!CheckMachineList::isRowHidden(400, i, 50)) {
            shown.push_back(i);
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(CheckMachineList::isRowHidden(0, 4, 50)) << "its top is exactly at the window's bottom";
    EXPECT_TRUE(CheckMachineList::isRowHidden(0, 5, 50));
}

TEST(CheckMachineListRulesTest, PictureNamesSizesAndTapsReadAsTheRowsShowThem) {
    EXPECT_EQ(CheckMachineListItemImage::atlasName("2/bg.png"), "bg");
    // Only the first folder and the last extension are removed.
    EXPECT_EQ(CheckMachineListItemImage::atlasName("2/deep/a.png.png"), "deep/a.png");
    // Sizes are rounded to the nearest whole number, not cut: 479.6 gives 480.
    EXPECT_EQ(CheckMachineListItemImage::sizeText(479.6f, 320.2f), "480x320");
    EXPECT_TRUE(CheckMachineListItemSound::isTap({100, 100}, {109, 103}));
    // Moving 9 across and 3 down is still a tap; 10 across or 4 up is not.
    EXPECT_FALSE(CheckMachineListItemSound::isTap({100, 100}, {110, 100}));
    EXPECT_FALSE(CheckMachineListItemSound::isTap({100, 100}, {100, 96}));
}

}  // namespace
