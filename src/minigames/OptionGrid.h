#pragma once

#include <cstddef>

#include "engine/geom/Point.h"

// Where a minigame lays out one piece per option (chests, shells, cards): rows of `perRow` from
// the first piece's place, each row stepped down by `rowSpacing` and shifted right by `rowShift`.
struct OptionGrid {
    std::size_t perRow = 1;
    float columnSpacing = 0.0f;
    float rowSpacing = 0.0f;
    float rowShift = 0.0f;

    engine::Point place(std::size_t index, engine::Point first) const {
        const auto row = static_cast<float>(index / perRow);
        const auto column = static_cast<float>(index % perRow);
        return {first.x + columnSpacing * column + rowShift * row, first.y + rowSpacing * row};
    }
};
