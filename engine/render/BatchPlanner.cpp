/*
 * Assigns each quad to a batch, using a grid of cells to find the earlier quads it might overlap.
 * place looks up the key's last batch, opens a new one if blockedAfter finds an overlapping quad
 * in a later batch, and records the box for the quads that follow. begin must run before the first
 * place, since it sizes the grid the other methods index.
 */
#include "engine/render/BatchPlanner.h"

#include <algorithm>

namespace engine {
namespace {

// Pixels a side of a grid cell: small enough that a cell holds few of a screenful of sprites,
// large enough that a full-screen picture touches only a few hundred.
constexpr int kCellPixels = 32;

int cellsFor(int pixels) {
    // Rounds up, so 33 pixels need 2 cells. The minimum of 1 keeps the upper bounds in cellsOf
    // from falling below 0.
    return std::max(1, (pixels + kCellPixels - 1) / kCellPixels);
}

}  // namespace

void BatchPlanner::begin(int targetWidth, int targetHeight) {
    columns_ = cellsFor(targetWidth);
    rows_ = cellsFor(targetHeight);
    cells_.resize(static_cast<std::size_t>(columns_) * rows_);
    for (auto& cell : cells_) {
        cell.clear();
    }
    batchKeys_.clear();
    lastBatches_.clear();
}

int BatchPlanner::place(const Key& key, const PixelBox& box) {
    int batch = lastBatchOf(key);
    // Say key A has batch 0 and key B batch 1. Another A quad joins batch 0 unless it overlaps a
    // quad in batch 1; then it opens batch 2, which becomes A's last.
    if (batch < 0 || blockedAfter(batch, box)) {
        batch = batchCount();
        batchKeys_.push_back(key);
        const auto last = std::find_if(lastBatches_.begin(), lastBatches_.end(),
                                       [&key](const auto& entry) { return entry.first == key; });
        if (last == lastBatches_.end()) {
            lastBatches_.emplace_back(key, batch);
        } else {
            last->second = batch;
        }
    }
    record(box, batch);
    return batch;
}

int BatchPlanner::lastBatchOf(const Key& key) const {
    const auto last = std::find_if(lastBatches_.begin(), lastBatches_.end(),
                                   [&key](const auto& entry) { return entry.first == key; });
    return last == lastBatches_.end() ? -1 : last->second;
}

bool BatchPlanner::blockedAfter(int batch, const PixelBox& box) const {
    const PixelBox span = cellsOf(box);
    for (int row = span.top; row < span.bottom; ++row) {
        for (int column = span.left; column < span.right; ++column) {
            for (const Placed& placed : cells_[static_cast<std::size_t>(row) * columns_ + column]) {
                // Sharing a cell is not yet overlapping, so the boxes themselves are compared.
                // Quads of the same batch do not block, as a quad added to it later is drawn after
                // them.
                if (placed.batch > batch && placed.box.overlaps(box)) {
                    return true;
                }
            }
        }
    }
    return false;
}

void BatchPlanner::record(const PixelBox& box, int batch) {
    const PixelBox span = cellsOf(box);
    for (int row = span.top; row < span.bottom; ++row) {
        for (int column = span.left; column < span.right; ++column) {
            cells_[static_cast<std::size_t>(row) * columns_ + column].push_back({box, batch});
        }
    }
}

BatchPlanner::PixelBox BatchPlanner::cellsOf(const PixelBox& box) const {
    const auto column = [this](int x) { return std::clamp(x / kCellPixels, 0, columns_ - 1); };
    const auto row = [this](int y) { return std::clamp(y / kCellPixels, 0, rows_ - 1); };
    if (box.empty()) {
        return {};
    }
    // The far edges are exclusive, hence the -1 and +1: left 30 and right 64 give the column range
    // 0 to 2, that is cells 0 and 1.
    return {column(std::max(box.left, 0)), row(std::max(box.top, 0)), column(box.right - 1) + 1,
            row(box.bottom - 1) + 1};
}

}  // namespace engine
