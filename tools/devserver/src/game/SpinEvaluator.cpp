#include "game/SpinEvaluator.h"

namespace devserver {

namespace {

int symbolAt(const SpinGrid& grid, int position) {
    return grid[static_cast<std::size_t>(position - 1)];
}

std::int64_t payFor(const SymbolInfo& symbol, int inARow, std::int64_t stake) {
    const auto found = symbol.pays.find(inARow);
    return found == symbol.pays.end() ? 0 : found->second * stake;
}

}  // namespace

SpinOutcome SpinEvaluator::evaluate(const SpinGrid& grid, int linesPlayed, std::int64_t betPerLine) const {
    SpinOutcome outcome;
    for (const auto& line : payLines_) {
        if (line.number > linesPlayed) {
            continue;
        }
        const int first = symbolAt(grid, line.positions[0]);
        const SymbolInfo* symbol = machine_.symbol(first);
        // A line is judged by its first cell, so a special or unknown symbol there ends it without
        // a pay.
        if (symbol == nullptr || symbol->kind != SymbolKind::Regular) {
            continue;
        }
        int inARow = 1;
        // inARow is both the run length and the index of the next cell: symbols 5, 5, 7 stop at 2,
        // and 7, 5, 5 stop at 1.
        while (inARow < 3 && symbolAt(grid, line.positions[static_cast<std::size_t>(inARow)]) == first) {
            ++inARow;
        }
        const std::int64_t amount = payFor(*symbol, inARow, betPerLine);
        if (amount > 0) {
            // Every cell of the line goes out, so the line's last cell always lies on the third reel.
            outcome.lines.push_back({line.number, line.positions, amount});
        }
    }

    std::array<int, 3> scatterSpots{};
    int reelsWithScatter = 0;
    const SymbolInfo* scatter = nullptr;
    for (int reel = 0; reel < 3; ++reel) {
        for (int row = 0; row < 3; ++row) {
            const int position = reel * 3 + row + 1;
            const SymbolInfo* symbol = machine_.symbol(symbolAt(grid, position));
            if (symbol == nullptr) {
                continue;
            }
            // Zero means no scatter yet, as positions start at 1. Further scatters on the same
            // reel are not counted, so three reels are needed, not three symbols.
            if (symbol->kind == SymbolKind::Scatter && scatterSpots[static_cast<std::size_t>(reel)] == 0) {
                scatterSpots[static_cast<std::size_t>(reel)] = position;
                scatter = symbol;
                ++reelsWithScatter;
            }
            if (symbol->kind == SymbolKind::Minigame && row == 1) {
                outcome.opensMinigame = true;
            }
            if (symbol->kind == SymbolKind::WinOnly) {
                outcome.landsCollectionPiece = true;
            }
        }
    }
    if (reelsWithScatter == 3) {
        // The stake is the total bet: 10 per line on 9 lines pays the table's factor times 90.
        const std::int64_t amount = payFor(*scatter, 3, betPerLine * linesPlayed);
        if (amount > 0) {
            outcome.lines.push_back({0, scatterSpots, amount});
        }
    }
    for (const auto& line : outcome.lines) {
        outcome.winnings += line.amount;
    }
    return outcome;
}

}  // namespace devserver
