#pragma once

#include <vector>

#include "engine/display/BlendMode.h"

namespace engine {

// Decides which draw call each quad of a frame joins, so that the quads of one texture, blending
// and clip share a call wherever they lie in the paint order, and the frame still shows what
// painting them one by one in that order would. A quad may move ahead of earlier quads only past
// those whose pixels it does not touch; quads that overlap keep their order. The batcher that
// owns it asks once per quad, in paint order.
class BatchPlanner {
public:
    // What a draw call shares: a texture (null for plain colour), the blending and the clip in force.
    struct Key {
        const void* texture = nullptr;
        BlendMode blend = BlendMode::Normal;
        int clip = 0;

        bool operator==(const Key&) const = default;
    };

    // The pixels a quad may touch: columns left..right-1 and rows top..bottom-1.
    struct PixelBox {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;

        bool empty() const { return right <= left || bottom <= top; }
        bool overlaps(const PixelBox& other) const {
            return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
        }
    };

    // Starts a frame on a target of that many pixels; quads are expected inside it.
    void begin(int targetWidth, int targetHeight);
    // The batch the quad joins: one already planned, or batchCount() before the call for a new
    // one after all the others.
    int place(const Key& key, const PixelBox& box);
    int batchCount() const { return static_cast<int>(batchKeys_.size()); }

private:
    struct Placed {
        PixelBox box;
        int batch = 0;
    };

    // The last batch of that key, or -1.
    int lastBatchOf(const Key& key) const;
    bool blockedAfter(int batch, const PixelBox& box) const;
    void record(const PixelBox& box, int batch);
    // The grid cells the box covers, as a range of columns and rows.
    PixelBox cellsOf(const PixelBox& box) const;

    // The quads placed so far, filed under every grid cell they touch, so that a quad is
    // compared only with its neighbours.
    std::vector<std::vector<Placed>> cells_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Key> batchKeys_;
    std::vector<std::pair<Key, int>> lastBatches_;
};

}  // namespace engine
