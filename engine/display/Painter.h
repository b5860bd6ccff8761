#pragma once

#include "engine/display/PaintedQuad.h"
#include "engine/geom/Rectangle.h"

namespace engine {

// What the display tree draws through. The tree walks its objects back to front and hands over
// quads; a renderer implements this on the GPU, tests record the calls.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void drawQuad(const PaintedQuad& quad) = 0;
    // Clips nest: the tree passes the clip already intersected with the enclosing one, in stage
    // space, and pops it after the container's children.
    virtual void pushClipRect(const Rectangle& stageRect) = 0;
    virtual void popClipRect() = 0;
};

}  // namespace engine
