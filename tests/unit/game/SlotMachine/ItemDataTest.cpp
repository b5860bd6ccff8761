/*
 * Checks how ItemData derives its picture names from the raw image name, and how a reply's list
 * becomes symbols with places, flags and reel counts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SlotMachine/ItemData.h"

namespace {

TEST(ItemDataTest, PictureNamesComeFromTheRawName) {
    struct Case {
        const char* raw;
        const char* hd;
        const char* local;
    };
    // The "-hd" goes before the extension, and a name without one still gains the dot. The local
    // name drops the first folder and joins the rest without slashes, so a/b/bell.jpg gives bbell.
    const Case cases[] = {
        {"cherry.png", "cherry-hd.png", "cherry"},
        {"12/cherry.png", "12/cherry-hd.png", "cherry"},
        {"a/b/bell.jpg", "a/b/bell-hd.jpg", "bbell"},
        {"plain", "plain-hd.", "plain"},
        {"", "-hd.", ""},
    };
    for (const auto& c : cases) {
        const ItemData item(1, 1, c.raw, std::nullopt, false, false);
        EXPECT_EQ(item.imageURL(), c.hd) << c.raw;
        EXPECT_EQ(item.imageURLFilenameLocal(), c.local) << c.raw;
    }
}

TEST(ItemDataTest, TheReplyListGivesEachSymbolItsPlaceAndFlags) {
    // Ids and counts may come as text or numbers. A reel without a count gets 1, so [2] gives 2
    // and then 1. Places start at 1.
    const auto items = ItemData::listFromReply(3, nlohmann::json::parse(R"([
        {"slot_item_id": 101, "image_url": "cherry.png", "counts": ["7", 6, 5]},
        {"slot_item_id": "108", "image_url": "bonus.png", "minigame": 1, "scatter": 0},
        {"slot_item_id": 109, "image_url": "chest.png", "win_only": true, "counts": [2]}
    ])"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->itemId(), 101);
    EXPECT_EQ(items[0]->machineId(), 3);
    EXPECT_EQ(items[0]->relativeDatabasePosition(), 1);
    EXPECT_EQ(items[0]->reel1Count(), 7);
    EXPECT_EQ(items[0]->reel3Count(), 5);
    EXPECT_EQ(items[1]->itemId(), 108);
    EXPECT_TRUE(items[1]->isMinigame());
    EXPECT_FALSE(items[1]->isScatter());
    EXPECT_EQ(items[1]->reel2Count(), 1);
    EXPECT_TRUE(items[2]->isWinOnly());
    EXPECT_EQ(items[2]->reel1Count(), 2);
    EXPECT_EQ(items[2]->reel2Count(), 1);
    EXPECT_EQ(items[2]->relativeDatabasePosition(), 3);

    // Anything but a list, here an object, gives no items.
    EXPECT_TRUE(ItemData::listFromReply(3, nlohmann::json::object()).empty());
}

}  // namespace
