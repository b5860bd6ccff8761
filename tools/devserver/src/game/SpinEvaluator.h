#pragma once

#include "game/MachineCatalog.h"

#include <array>
#include <cstdint>
#include <vector>

namespace devserver {

// The nine cells of a spin, grid positions 1 to 9 at indexes 0 to 8 (reel by reel, top to bottom).
using SpinGrid = std::array<int, 9>;

struct WinningLine {
    int lineNumber = 0;  // 0 for the scatter pay, which follows no line
    std::array<int, 3> spots{};
    std::int64_t amount = 0;
};

struct SpinOutcome {
    std::vector<WinningLine> lines;
    std::int64_t winnings = 0;
    bool opensMinigame = false;
    bool landsCollectionPiece = false;
};

// Pays a stopped grid: equal regular symbols in a row from the left reel on each played line, one
// scatter on every reel (a multiple of the total bet), a minigame symbol on the middle row opens a
// minigame, and a win-only symbol anywhere lands a collection piece.
class SpinEvaluator {
public:
    SpinEvaluator(const MachineDefinition& machine, const std::vector<PayLine>& payLines)
        : machine_(machine), payLines_(payLines) {}

    SpinOutcome evaluate(const SpinGrid& grid, int linesPlayed, std::int64_t betPerLine) const;

    // Draws a grid from the machine's strips with `draw(n)` giving a stop from 0 to n - 1 per reel.
    template <typename Draw>
    SpinGrid drawGrid(Draw&& draw) const {
        SpinGrid grid{};
        for (std::size_t reel = 0; reel < 3; ++reel) {
            const auto& strip = machine_.strips[reel];
            const auto stop = static_cast<std::size_t>(draw(static_cast<std::int64_t>(strip.size())));
            for (std::size_t row = 0; row < 3; ++row) {
                grid[reel * 3 + row] = strip[(stop + row) % strip.size()];
            }
        }
        return grid;
    }

private:
    const MachineDefinition& machine_;
    const std::vector<PayLine>& payLines_;
};

}  // namespace devserver
