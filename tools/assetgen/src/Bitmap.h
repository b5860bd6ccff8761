#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Straight-alpha RGBA pixels, row after row.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    // Box-filtered copy at a new size (shrinking emoji strikes and glyph runs).
    Bitmap resized(int newWidth, int newHeight) const;
};

}  // namespace assetgen
