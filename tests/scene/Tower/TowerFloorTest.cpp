/*
 * Checks single floors and machines built directly, without a map: which picture a floor shows,
 * where machines stand, how stars and frame follow the player's results, and when the arrow, the
 * star requirement and the builder appear. Most tests are tables of cases that create an object,
 * compare it and destroy it before the next case. The floor with moving parts is put on the stage
 * so that the clock can run its animation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Tower/ConstructionMan.h"
#include "Tower/TowerFloor.h"
#include "Tower/TowerMachine.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "scene/Tower/TowerFixture.h"

namespace {

using TowerFloorTest = TowerFixture;

// Machines numbered from 100 without stars. The tests using them care about how many there are and
// where they stand, not about their ids.
std::vector<MachineInfo> machines(int count) {
    std::vector<MachineInfo> list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back(100 + i, 0, 0, 0, 0, false, false, false);
    }
    return list;
}

TEST_F(TowerFloorTest, FloorPicturesRepeatEveryFifteenFloors) {
    // The picture number follows (n - 1) mod 15 + 1: floor 15 keeps 15, while 16 and 31 both come
    // back to 1. Both sides of the wrap are covered.
    const std::pair<int, const char*> cases[] = {
        {1, "floor_1"}, {15, "floor_15"}, {16, "floor_1"}, {31, "floor_1"}};
    for (const auto& [number, picture] : cases) {
        const auto built = TowerFloor::create(floor(number, {}));
        EXPECT_EQ(built->floorImage()->texture(), pictures.at(picture)) << number;
        built->destroy();
    }
}

TEST_F(TowerFloorTest, MachinesStandCentredFourUnitsRightOfThePictureMiddle) {
    // Half of the 410 wide picture plus 4 gives 209. The offsets are counted from there, so a
    // single machine stands exactly at 209.
    const float middle = 410.0f / 2 + 4;
    // The spacing depends on the count: three machines are 120 apart, four are 150 apart. Four
    // span 450, so the first stands 225 left of the middle, at 209 - 225 = -16.
    const std::pair<int, std::vector<float>> cases[] = {
        {1, {0}}, {3, {-120, 0, 120}}, {4, {-225, -75, 75, 225}}};
    for (const auto& [count, offsets] : cases) {
        const auto built = TowerFloor::create(floor(2, machines(count)));
        ASSERT_EQ(built->machines().size(), offsets.size());
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_FLOAT_EQ(built->machines()[i]->x(), middle + offsets[i]) << count << " machines, #" << i;
            EXPECT_FLOAT_EQ(built->machines()[i]->y(), 140);
        }
        built->destroy();
    }
}

TEST_F(TowerFloorTest, AMachineWearsItsStarsAndAGoldFrameOnlyWithAllThree) {
    struct Case {
        int starCount;
        bool s1, s2, s3;
        const char* frame;
        const char* left;
        const char* middle;
        const char* right;
    };
    // The flags do not follow the order on screen: the first fills the middle star and the second
    // the left one. The two cases with one star show this, because with all three filled a mix-up
    // would go unnoticed.
    const Case cases[] = {
        {3, true, true, true, "machine_icon_bg_mask", "star_full", "star_full", "star_full"},
        {1, true, false, false, "machine_icon_bg_silver", "star_empty", "star_full", "star_empty"},
        {1, false, true, false, "machine_icon_bg_silver", "star_full", "star_empty", "star_empty"},
    };
    for (const Case& c : cases) {
        const auto built = TowerMachine::create(MachineInfo(5, 0, 0, 0, c.starCount, c.s1, c.s2, c.s3), 1);
        // The frame is the second child of the machine layer, so a change in the order of its
        // children breaks this lookup.
        const auto frame = std::dynamic_pointer_cast<engine::Image>(built->machineLayer()->childAt(1));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->texture(), pictures.at(c.frame));
        // The machine's own children after its machine layer: left, middle, right star.
        const char* expected[] = {c.left, c.middle, c.right};
        for (int i = 0; i < 3; ++i) {
            const auto star = std::dynamic_pointer_cast<engine::Image>(built->childAt(1 + i));
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->texture(), pictures.at(expected[i])) << c.starCount << " star " << i;
        }
        built->destroy();
    }
}

TEST_F(TowerFloorTest, TheArrowPointsAtTheFirstFloorOnlyForANewPlayer) {
    struct Case {
        std::int64_t floorNumber;
        std::int64_t level;
        bool hasId;
        bool arrow;
        bool shown;
    };
    // The rows differ in floor, level and id. A player with an id gets the arrow on level 1 but
    // not on level 2. Without an id it is created even at level 5, but stays hidden.
    const Case cases[] = {{1, 1, true, true, true},
                          {1, 2, true, false, false},
                          {1, 5, false, true, false},
                          {2, 1, true, false, false}};
    for (const Case& c : cases) {
        UserInfo::getInstance().experienceLevel = c.level;
        UserInfo::getInstance().setPlayerId(c.hasId ? std::optional<std::string>("7") : std::nullopt);
        const auto built = TowerFloor::create(floor(c.floorNumber, machines(3)));
        ASSERT_EQ(built->arrow() != nullptr, c.arrow) << c.floorNumber << " " << c.level;
        if (built->arrow()) {
            EXPECT_EQ(built->arrow()->visible(), c.shown) << "without an id the landing shows it";
            // The picture points up before it turns; turned, its tip aims at the last machine.
            const auto& arrow = *built->arrow();
            // The top middle of the unturned picture is the tip and the bottom middle the tail.
            // Mapping both through the arrow's transform gives its real direction, whatever its
            // rotation and pivot.
            const engine::Point tip = arrow.localToGlobal({arrow.quadWidth() / 2, 0});
            const engine::Point tail = arrow.localToGlobal({arrow.quadWidth() / 2, arrow.quadHeight()});
            const engine::Rectangle machine = built->machines().back()->getBounds(nullptr);
            const double pointing = std::atan2(tip.y - tail.y, tip.x - tail.x);
            const double wanted =
                std::atan2(machine.y + machine.height / 2 - tail.y, machine.x + machine.width / 2 - tail.x);
            // Angles that differ by a full turn mean the same direction, so the difference is
            // first brought between minus and plus pi. The tolerance of 0.2 radians is about 11
            // degrees.
            EXPECT_NEAR(std::remainder(pointing - wanted, 2 * std::numbers::pi), 0.0, 0.2);
        }
        built->destroy();
    }
}

TEST_F(TowerFloorTest, TheStarRequirementBobsWithItsSparklesWhileItsLabelStaysStill) {
    // The construction floor has no machine list, and 1234 is large enough to show the thousands
    // separator.
    const auto construction = TowerFloor::create(FloorInfo(TowerFloor::TOP_FLOOR, std::nullopt, false, 1234));
    stage->addChild(construction);
    construction->displayStarsRequiredHint(false);
    ASSERT_NE(construction->starLayer(), nullptr);
    EXPECT_EQ(construction->starCountText()->text(), "1,234");
    ASSERT_NE(construction->constructionMan(), nullptr) << "the seated builder";
    // Kept from before the clock runs, so a label that bobbed along with the star layer would be
    // caught.
    const float labelY = construction->starLabel()->y();
    advance(1.5);
    EXPECT_NEAR(construction->starLayer()->y(), 5, 0.2) << "half way down its 3 s bob";
    EXPECT_FLOAT_EQ(construction->starLabel()->y(), labelY);
    // Star picture, count and at least one sparkle; every sparkle is 0.07, 0.14 or 0.21.
    int sparkles = 0;
    for (const auto& child : construction->starLayer()->children()) {
        const auto image = std::dynamic_pointer_cast<engine::Image>(child);
        // The big star uses the same picture as the sparkles, so scale has to tell them apart: a
        // sparkle is at most 0.21, well under 0.5.
        if (image && image->texture() == pictures.at("star_large") && image->scaleX() < 0.5f) {
            // Dividing by the smallest size turns the allowed scales into 1, 2 and 3, so a whole
            // number is what is checked.
            const float tenth = image->scaleX() / 0.07f;
            EXPECT_NEAR(tenth, std::round(tenth), 1e-3);
            ++sparkles;
        }
    }
    EXPECT_EQ(sparkles, TowerFloor::kSparkleCount) << "each faded sparkle starts the next";
    construction->displayStarsRequiredHint(true);
    EXPECT_EQ(construction->constructionMan(), nullptr) << "a delivery sends the builder away";
    construction->removeFromParent();
    construction->destroy();
    // The floor is off the stage and destroyed, so a tween or timer left behind would still fire
    // on it during these seconds.
    advance(5);  // nothing of the floor runs on
}

TEST_F(TowerFloorTest, NoRequirementShowsNoStarAndComingSoonShowsTheWaitingBuilder) {
    const auto construction =
        TowerFloor::create(FloorInfo(TowerFloor::TOP_FLOOR, std::nullopt, false, TowerFloor::NO_REQUIREMENT));
    // Both calls are made with the marker for no requirement, and neither may create the star
    // layer.
    construction->displayStarsRequiredHint(false);
    construction->onlyDisplayStarRequirement();
    EXPECT_EQ(construction->starLayer(), nullptr);
    construction->displayComingSoon();
    ASSERT_NE(construction->constructionMan(), nullptr);
    EXPECT_EQ(construction->constructionMan()->pictureName(), "man_waiting");
    ASSERT_NE(construction->constructionMan()->words(), nullptr);
    // The coming-soon look replaces the floor picture, so the picture is hidden while the builder
    // and his words are there.
    EXPECT_FALSE(construction->floorImage()->visible());
    construction->destroy();
}

}  // namespace
