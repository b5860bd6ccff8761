#pragma once

#include "engine/display/Stage.h"
#include "engine/text/FontRegistry.h"

namespace engine {

// Tells a window's frame loop, once per turn, whether the frame must be drawn: only when the
// display tree changed what it shows, a font came or went (text lays out anew), the window
// needs its picture again (uncovered, resized, back from the background) or the debug overlay,
// whose figures move every frame, is up. Otherwise the last frame presented stays on screen and
// the turn costs no drawing. Application owns one for its stage.
class RedrawGate {
public:
    explicit RedrawGate(Stage& stage, const FontRegistry& fonts = FontRegistry::shared());

    // The next frame is drawn whatever changed.
    void invalidate() { invalidated_ = true; }
    // Whether to draw this frame; the answer clears what led to it.
    bool frameNeedsDrawing(bool overlayVisible);

private:
    Stage& stage_;
    const FontRegistry& fonts_;
    int fontRevision_;
    bool invalidated_ = true;
};

}  // namespace engine
