// The bundle sale's chest on a laid-out machine: beside the tournament rows and above the spin
// button, so that the names of the rows stay readable on every width of screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Leaderboard/LeaderboardManager.h"
#include "Lobby/OfferChest.h"
#include "PlayFixture.h"
#include "SlotMachine/PlaySaleBundle.h"
#include "SlotMachine/SpinButton.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/text/TextField.h"

namespace {

const std::vector<std::string> kRivals = {"marlowe258", "daisy903", "Tam7", "seven384", "ziv8271", "hbrt519"};

class PlaySaleChestTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        addPicture("chest_base", 120, 34);
        for (const char* frame : {"chest_open1", "chest_open2", "chest_open3"}) {
            addPicture(frame, 100, 100);
        }
        UserInfo::getInstance().bundleSale.emplace(
            "sale.1", 600, std::vector<BundleInfoItem>{{"CREDITS", 500}}, 0.4, "$4.99");
        UserInfo::getInstance().bundleSale->hasBeenPresentedModally = true;
    }

    static json replyWithRows() {
        json reply = machineReply();
        json ranks = json::array();
        for (std::size_t i = 0; i < kRivals.size(); ++i) {
            ranks.push_back({{"id", 100 + i},
                             {"fbid", "0"},
                             {"name", kRivals[i]},
                             {"global_rank", 40 + i},
                             {"total_tokens_won", 1234567 - 1000 * i}});
        }
        reply["ranks"] = ranks;
        reply["leaderboard_count"] = 1000;
        reply["tiers"] = {{"t1_size", 10},  {"t2_size", 40},  {"t3_size", 150}, {"t4_size", 300},
                          {"t1_reward", 1}, {"t2_reward", 1}, {"t3_reward", 1}, {"t4_reward", 1},
                          {"tier_1", 0.01}, {"tier_2", 0.05}, {"tier_3", 0.2},  {"tier_4", 0.5}};
        return reply;
    }

    // Every text field under the panel whose text is one of the rivals' names.
    static void collectNames(const engine::DisplayObject& object,
                             std::vector<const engine::TextField*>& names) {
        if (const auto* field = dynamic_cast<const engine::TextField*>(&object)) {
            if (std::ranges::find(kRivals, field->text()) != kRivals.end()) {
                names.push_back(field);
            }
        }
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&object)) {
            for (int i = 0; i < sprite->numChildren(); ++i) {
                collectNames(*sprite->childAt(i), names);
            }
        }
    }

    // The chest once it has grown on machine 7 laid out on a stage this wide.
    void expectChestBesideTheRows(float width) {
        setStageWidth(width);
        layOutMachine(replyWithRows());
        // Laid out with the curtain open: the chest has grown and not yet begun to wiggle.
        PlayScreen& screen = *play()->screen();
        const auto chest = screen.saleBundle()->chest();
        ASSERT_TRUE(chest);
        ASSERT_TRUE(chest->stage());
        // The chest's own pictures; its coins and titles come and go over them.
        const engine::Rectangle box =
            chest->base()->getBounds(stage.get()).united(chest->lid()->getBounds(stage.get()));
        EXPECT_LE(box.right(), width);
        EXPECT_LE(box.bottom(), screen.spinButton()->getBounds(stage.get()).y + 0.01f);
        EXPECT_GE(chest->scaleX(), PlaySaleBundle::kChestMinScale);

        std::vector<const engine::TextField*> names;
        collectNames(*screen.leaderboardManager(), names);
        ASSERT_GE(names.size(), 4u);
        for (const auto* name : names) {
            EXPECT_TRUE(name->getBounds(stage.get()).intersection(box).isEmpty()) << name->text();
        }
        rowsRight = screen.leaderboardManager()->localToGlobal({LeaderboardManager::kRowsRight, 0.0f}).x;
        chestBox = box;
    }

    float rowsRight = 0.0f;
    engine::Rectangle chestBox;
};

TEST_F(PlaySaleChestTest, OnAPhoneWideScreenTheChestStandsRightOfAllTheRowsShow) {
    expectChestBesideTheRows(568.0f);
    EXPECT_GE(chestBox.x, rowsRight);
}

// The narrowest stage has no room beside the panel: the chest, at its smallest, covers only the
// right end of the lowest rows, where their amounts end.
TEST_F(PlaySaleChestTest, OnTheNarrowestScreenTheChestLeavesTheNamesFree) {
    expectChestBesideTheRows(480.0f);
}

}  // namespace
