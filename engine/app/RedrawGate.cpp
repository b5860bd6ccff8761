#include "engine/app/RedrawGate.h"

namespace engine {

RedrawGate::RedrawGate(Stage& stage, const FontRegistry& fonts)
    : stage_(stage), fonts_(fonts), fontRevision_(fonts.revision()) {}

bool RedrawGate::frameNeedsDrawing(bool overlayVisible) {
    // Each source is cleared whatever the others say, so none carries over to the next frame.
    const bool treeChanged = stage_.takeRedrawRequest();
    const bool fontsChanged = fonts_.revision() != fontRevision_;
    fontRevision_ = fonts_.revision();
    const bool invalidated = invalidated_;
    invalidated_ = false;
    return treeChanged || fontsChanged || invalidated || overlayVisible;
}

}  // namespace engine
