#pragma once

#include <string>

#include "engine/render/GeometryBatcher.h"
#include "engine/render/RenderStats.h"

namespace engine {

// Frames per second and the last frame's draw calls and quads, in a corner of the window. It
// draws its own blocky digits, so it works before (and without) any font is loaded.
class DebugOverlay {
public:
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void toggle() { visible_ = !visible_; }

    // Counts a turn of the frame loop; the frame rate is the count of the last whole second.
    void countFrame(double nowSeconds);
    // What the frame about to be shown cost.
    void setFrameStats(const RenderStats& stats) { lastStats_ = stats; }

    int framesPerSecond() const { return framesPerSecond_; }
    // "60 FPS 3 DC 120 Q"
    std::string text() const;

    // Draws the text at the top left, `pixelSize` window pixels per dot of the digits.
    void draw(GeometryBatcher& batcher, float pixelSize = 2.0f) const;

private:
    bool visible_ = false;
    RenderStats lastStats_;
    double secondStart_ = -1.0;
    int framesThisSecond_ = 0;
    int framesPerSecond_ = 0;
};

}  // namespace engine
