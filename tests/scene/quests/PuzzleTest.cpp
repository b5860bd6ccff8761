/*
 * Builds puzzles from different info values and checks the grid they cut, the part of the picture
 * each piece shows and which pieces are visible. Puzzle::create() gets the info, so each test sets
 * target, row size, count and reveal order first and then creates a new puzzle. Two numberings
 * meet here: pieceArray and pieceImage() go by cell, while getPiece() and getPiecePoint() go by
 * the order of winning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/textures/SubTexture.h"
#include "quests/Puzzle.h"
#include "scene/quests/QuestsTest.h"

namespace {

using PuzzleTest = QuestsTest;

// Each of the cells 0 to 19 appears once; position n holds the cell that the piece won at that
// turn reveals.
const std::vector<int> kOrder = {7, 3, 12, 0, 19, 9, 14, 1, 16, 5, 10, 18, 2, 6, 11, 4, 15, 8, 13, 17};

TEST_F(PuzzleTest, CutsTheGridFromTheTargetAndTheRowSize) {
    struct Case {
        int target, perRow, held;
        int rows, pieceWidth, pieceHeight, width, height, gap;
    };
    // The picture is 120 by 96 and sizes are cut to whole numbers: five rows give 96 / 5 = 19. A
    // side is its pieces, the gaps between them and 6 more: 5 x 24 + 4 + 6 = 130, or 120 + 6 = 126
    // once complete.
    const Case cases[] = {
        {20, 5, 0, 4, 24, 24, 130, 105, 1},
        {20, 5, 20, 4, 24, 24, 126, 102, 0},  // complete: no gaps
        {20, 4, 3, 5, 30, 19, 129, 105, 1},
        {3, 5, 0, 1, 24, 96, 130, 102, 1},    // a target below one row still makes a row
        {20, 0, 0, 20, 120, 4, 126, 105, 1},  // no row size: one piece a row
        {0, 5, 0, 1, 24, 96, 126, 102, 0},    // no target: complete, nothing divides by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target << " / " << c.perRow);
        info->machineWinOnlyTarget = c.target;
        info->puzzlePiecesPerRow = c.perRow;
        info->machineWinOnlyCount = c.held;
        const auto puzzle = Puzzle::create(*info);
        EXPECT_EQ(puzzle->rowCount, c.rows);
        EXPECT_EQ(puzzle->pieceWidth, c.pieceWidth);
        EXPECT_EQ(puzzle->pieceHeight, c.pieceHeight);
        EXPECT_EQ(puzzle->puzzleWidth, c.width);
        EXPECT_EQ(puzzle->puzzleHeight, c.height);
        EXPECT_EQ(puzzle->pieceGap, c.gap);
        // The array keeps 20 entries whatever the target, even where the grid has fewer cells.
        EXPECT_EQ(puzzle->pieceArray.size(), 20u);
    }
}

TEST_F(PuzzleTest, EachPieceShowsItsPartOfThePictureAtItsCell) {
    info->machineWinOnlyTarget = 20;
    info->puzzlePiecesPerRow = 5;
    const auto puzzle = Puzzle::create(*info);
    const auto& piece = puzzle->pieceArray[13];  // column 3, row 2
    EXPECT_EQ(piece.positionX, 3 * 25);
    EXPECT_EQ(piece.positionY, 2 * 25);
    const auto part = std::dynamic_pointer_cast<engine::SubTexture>(piece.puzzleImage);
    ASSERT_NE(part, nullptr);
    // The picture is cut without gaps, so the part starts at 3 x 24 = 72 and 2 x 24 = 48, while
    // the cell's place on screen steps by 25.
    EXPECT_FLOAT_EQ(part->region().x, 72.0f);
    EXPECT_FLOAT_EQ(part->region().y, 48.0f);
    EXPECT_FLOAT_EQ(part->region().width, 24.0f);

    // Four a row leaves the fifth row's cells below the picture's grid only for a smaller target.
    info->puzzlePiecesPerRow = 4;
    info->machineWinOnlyTarget = 8;
    const auto small = Puzzle::create(*info);
    EXPECT_NE(small->pieceImage(7), nullptr);
    EXPECT_EQ(small->pieceImage(8), nullptr) << "outside the two rows of the grid";
    EXPECT_EQ(small->pieceArray[8].puzzleImage, nullptr);
}

TEST_F(PuzzleTest, RevealsTheHeldPiecesInTheServersOrder) {
    info->machineWinOnlyTarget = 20;
    info->puzzlePiecesPerRow = 5;
    info->collectionPieceOrder = kOrder;
    auto shown = [](const Puzzle& puzzle) {
        std::vector<int> cells;
        for (int i = 0; i < Puzzle::kPieceCount; ++i) {
            if (puzzle.pieceImage(i)->visible()) {
                cells.push_back(i);
            }
        }
        return cells;
    };
    struct Case {
        int held;
        bool flying;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {0, false, {}},      {1, false, {7}},
        {2, false, {3, 7}},  {2, true, {7}},  // the newest flies in and fills its cell when it lands
        {20, false, kOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        info->machineWinOnlyCount = c.held;
        info->justEarnedCollectionPiece = c.flying;
        auto expected = c.cells;
        // shown() lists cells in rising order, so the expected ones, written in order of winning,
        // are sorted to match.
        std::ranges::sort(expected);
        EXPECT_EQ(shown(*Puzzle::create(*info)), expected);
    }

    info->justEarnedCollectionPiece = false;
    const auto puzzle = Puzzle::create(*info);
    ASSERT_NE(puzzle->getPiece(0), nullptr);
    EXPECT_EQ(puzzle->getPiece(0)->pieceIndex, 7) << "the first piece won, not cell 0";
    // The count is still 20 from the last case above, so the gap is 0 and cell 3 starts at 3 x 24
    // = 72.
    EXPECT_EQ(puzzle->getPiecePoint(1)->x, 72.0f) << "cell 3 of a complete puzzle, no gaps";
    EXPECT_EQ(puzzle->getPiece(-1), nullptr);
    EXPECT_EQ(puzzle->getPiece(20), nullptr);
    EXPECT_FALSE(puzzle->getPiecePoint(20).has_value());
}

TEST_F(PuzzleTest, AShortOrOddRevealOrderShowsOnlyTheCellsItNames) {
    info->machineWinOnlyTarget = 20;
    info->puzzlePiecesPerRow = 5;
    // Six pieces are held but three cells are named, and 25 and -1 lie outside the grid. That
    // leaves cell 4, and getPiece() gives null for turn 1, a bad cell, and turn 5, past the list's
    // end.
    info->collectionPieceOrder = {4, 25, -1};
    info->machineWinOnlyCount = 6;
    const auto puzzle = Puzzle::create(*info);
    for (int i = 0; i < Puzzle::kPieceCount; ++i) {
        EXPECT_EQ(puzzle->pieceImage(i)->visible(), i == 4) << i;
    }
    EXPECT_EQ(puzzle->getPiece(1), nullptr);
    EXPECT_EQ(puzzle->getPiece(5), nullptr);
}

}  // namespace
