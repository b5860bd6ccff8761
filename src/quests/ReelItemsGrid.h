#pragma once

#include <memory>

#include "engine/display/Sprite.h"

class ReelItemDefinitions;

// The reel-items column of the objectives dialog: a half-size bar per symbol to collect, with the
// symbol's picture and its count, in two sub-columns. The first half goes top-down on the left;
// the rest fills the right from the bottom up, so the last definition stands in the top row.
// Its origin is the top of the grid at the column's centre; the dialog owns it.
class ReelItemsGrid : public engine::Sprite {
public:
    static constexpr float kTopGap = 10.0f;  // below the column's caption
    static constexpr float kColumnSpacing = 74.0f;
    static constexpr float kRowSpacing = 26.0f;

    struct Cell {
        int column;  // 0 left, 1 right
        int row;     // from 0 at the top
    };
    // Where definition i (from 0) of n goes.
    static Cell cellOf(int i, int n);

    // `starEarned` shows every item full, at its requirement.
    ReelItemsGrid(const ReelItemDefinitions& definitions, bool starEarned);
    static std::shared_ptr<ReelItemsGrid> create(const ReelItemDefinitions& definitions, bool starEarned) {
        return std::make_shared<ReelItemsGrid>(definitions, starEarned);
    }
};
