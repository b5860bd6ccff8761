/*
 * Checks the bet lines of a set: which cells each one pays on, where a line's picture lies, and
 * how lines fade in and out. A line's alpha stands for whether it shows, so the fade test reads
 * the alphas of the whole set and compares them with an expected run of ones followed by zeros.
 * Fades move when a test calls advance(), and a duration of 0 takes effect without it.
 */
#include <gtest/gtest.h>

#include "SlotMachine/BetLineManager.h"
#include "engine/display/Image.h"
#include "scene/SlotMachine/ReelFixture.h"

namespace {

struct BetLineManagerTest : ReelFixture {
    std::vector<float> alphas(const BetLineManager& set) const {
        std::vector<float> values;
        for (const auto& line : set.lines()) {
            values.push_back(line->alpha());
        }
        return values;
    }
    static std::vector<float> shownUpTo(int n) {
        std::vector<float> values(9, 0.0f);
        std::fill_n(values.begin(), n, 1.0f);
        return values;
    }
};

TEST_F(BetLineManagerTest, TheNineLinesPayOnTheirCellsAndNameTheirPictures) {
    const auto set = BetLineManager::create(9);
    const std::vector<std::pair<std::vector<int>, const char*>> table = {
        {{2, 5, 8}, "bet_line_258"}, {{1, 4, 7}, "bet_line_147"}, {{3, 6, 9}, "bet_line_369"},
        {{1, 5, 9}, "bet_line_159"}, {{3, 5, 7}, "bet_line_357"}, {{1, 5, 7}, "bet_line_157"},
        {{3, 5, 9}, "bet_line_359"}, {{2, 5, 7}, "bet_line_257"}, {{2, 5, 9}, "bet_line_259"},
    };
    ASSERT_EQ(set->lines().size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& [positions, picture] = table[i];
        const auto line = set->lineWithLineNumber(static_cast<int>(i) + 1);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(std::ranges::equal(line->positions(), positions)) << "line " << i + 1;
        EXPECT_EQ(BetLine::pictureName(line->positions()), picture);
        EXPECT_EQ(set->lineWithPositions(positions), line);
        // Line 9 is drawn on top.
        EXPECT_EQ(set->getChildIndex(line.get()), static_cast<int>(i));
    }
    EXPECT_EQ(set->lineWithLineNumber(0), nullptr);
    EXPECT_EQ(set->lineWithLineNumber(10), nullptr);
    EXPECT_EQ(set->lineWithPositions({5, 2, 8}), nullptr);
    EXPECT_EQ(set->lineWithPositions({2, 5}), nullptr);
}

TEST_F(BetLineManagerTest, ALinePictureStartsAtTheWindowsLeftEdgeOnTheMiddleRow) {
    addPicture("bet_line_258", 243.0f, 30.0f);
    const auto set = BetLineManager::create(1);
    const auto bounds = set->lineWithLineNumber(1)->bounds();
    EXPECT_FLOAT_EQ(bounds.x, 0.0f);
    // Half of the picture's height of 30, which centres it on y = 0.
    EXPECT_FLOAT_EQ(bounds.y, -15.0f);
    EXPECT_FLOAT_EQ(bounds.width, 243.0f);
}

TEST_F(BetLineManagerTest, TheSetShowsThePlayedLinesAndFadesAsAskedTheLastRequestWinning) {
    const auto set = BetLineManager::create(9);
    EXPECT_EQ(alphas(*set), shownUpTo(0));
    advance(0.2);
    EXPECT_EQ(alphas(*set), shownUpTo(9));

    // From 9 lines to 1: lines 2 to 9 fade out over 0.25 s, line 1 stays.
    set->highlightAllLinesUpTo(1, 0.25);
    advance(0.1);
    EXPECT_GT(set->lines()[1]->alpha(), 0.0f);
    EXPECT_LT(set->lines()[1]->alpha(), 1.0f);
    advance(0.15);
    EXPECT_EQ(alphas(*set), shownUpTo(1));

    set->highlightAllLinesUpTo(0, 0);
    EXPECT_EQ(alphas(*set), shownUpTo(0));

    // A fade asked while another of the same line runs takes over from where that one stands.
    set->highlightLine(true, 3, 1.0);
    advance(0.5);
    const float halfway = set->lines()[2]->alpha();
    EXPECT_GT(halfway, 0.0f);
    set->highlightLine(false, 3, 0.5);
    // Had the second fade started from full alpha, the line would now be brighter than halfway.
    // The full second after it also outlasts the 0.5 s left of the first fade, which would bring
    // the line back if it still ran.
    advance(0.01);
    EXPECT_LE(set->lines()[2]->alpha(), halfway);
    advance(1.0);
    EXPECT_EQ(set->lines()[2]->alpha(), 0.0f);

    // Numbers outside 1 to 9 find no line.
    set->highlightLine(true, 0, 0);
    set->highlightLine(true, 10, 0);
    EXPECT_EQ(alphas(*set), shownUpTo(0));

    set->highlightAllLinesUpTo(9, 0);
    // The lines stay full for 0.25 s and then fade for 0.25 s, so the two checks fall at the end
    // of each stretch.
    set->unhighlightAllLines(0.25, 0.25);
    advance(0.25);
    EXPECT_EQ(alphas(*set), shownUpTo(9));
    advance(0.25);
    EXPECT_EQ(alphas(*set), shownUpTo(0));
    set->destroy();
}

}  // namespace
