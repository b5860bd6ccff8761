/*
 * Checks where StoreLayout puts the centres of a store page's packages for several counts, in both
 * the credits and the powerup layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InAppPurchaseManager/StoreLayout.h"

namespace {

struct Case {
    const char* name;
    bool credits;
    std::size_t count;
    std::vector<engine::Point> expected;
};

// Option height 36: a credits row is 44 points down (8 of gap), a powerup row 36.
TEST(StoreLayoutTest, PackagesGoDownTheFirstColumnThenTheNextAndNeverRunOffBelow) {
    // Up to six packages share two columns, the first taking the odd one: five split into three
    // and two. From seven on there are three columns of at most three rows, moved left so that the
    // middle one is at x 0.
    const std::vector<Case> cases{
        {"one", true, 1, {{-90, -20}}},
        {"four: two of two", true, 4, {{-90, -20}, {-90, 24}, {100, -20}, {100, 24}}},
        {"five: three and two", true, 5, {{-90, -20}, {-90, 24}, {-90, 68}, {100, -20}, {100, 24}}},
        {"six, powerups", false, 6, {{-90, -20}, {-90, 16}, {-90, 52}, {120, -20}, {120, 16}, {120, 52}}},
        {"seven: a third column, centred",
         true,
         7,
         {{-190, -20}, {-190, 24}, {-190, 68}, {0, -20}, {0, 24}, {0, 68}, {190, -20}}},
        {"eight",
         true,
         8,
         {{-190, -20}, {-190, 24}, {-190, 68}, {0, -20}, {0, 24}, {0, 68}, {190, -20}, {190, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto centres = StoreLayout(c.credits, 36.0f).centres(c.count);
        ASSERT_EQ(centres.size(), c.expected.size());
        for (std::size_t i = 0; i < centres.size(); ++i) {
            // Exact comparison works because all the coordinates are small whole numbers, which a
            // float holds exactly.
            EXPECT_EQ(centres[i].x, c.expected[i].x) << i;
            EXPECT_EQ(centres[i].y, c.expected[i].y) << i;
        }
    }
    EXPECT_TRUE(StoreLayout(true, 36.0f).centres(0).empty());
}

}  // namespace
