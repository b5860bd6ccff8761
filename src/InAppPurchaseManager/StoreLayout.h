#pragma once

#include <cstddef>
#include <vector>

#include "engine/geom/Point.h"

// Where the store screen puts its package buttons, relative to the screen centre, in the order
// of the sorted packages: down a column, then the next column. Up to six packages make two
// columns (two rows each for at most four, else three in the first); more make further columns
// of three, centred on the screen, so no package runs off below the panel.
class StoreLayout {
public:
    static constexpr float kCreditsColumnStep = 190.0f;
    static constexpr float kPowerupColumnStep = 210.0f;
    static constexpr float kCreditsRowGap = 8.0f;
    static constexpr float kPowerupRowGap = 0.0f;
    static constexpr engine::Point kFirstPackage{-90.0f, -20.0f};
    static constexpr std::size_t kTwoColumnsUpTo = 6;

    StoreLayout(bool credits, float optionHeight);

    std::vector<engine::Point> centres(std::size_t count) const;
    // How many columns `count` packages take.
    static std::size_t columns(std::size_t count);
    static std::size_t rowsPerColumn(std::size_t count) { return count <= 4 ? 2 : 3; }

    float columnStep() const { return columnStep_; }

private:
    float columnStep_;
    float rowStep_;
};
