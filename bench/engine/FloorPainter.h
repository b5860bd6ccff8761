#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/display/Painter.h"
#include "engine/geom/Matrix.h"

// The floor a frame's drawing is measured against: records what the display tree paints once,
// already transformed to pixels and sorted by texture, and then draws it with one
// SDL_RenderGeometry call per texture, with none of the tree's or the painter's work. A clip only
// leaves out the quads wholly outside it; a quad it cuts is drawn whole.
class FloorPainter : public engine::Painter {
public:
    explicit FloorPainter(const engine::Matrix& stageToPixels) : stageToPixels_(stageToPixels) {}

    void drawQuad(const engine::PaintedQuad& quad) override;
    void pushClipRect(const engine::Rectangle& stageRect) override { clips_.push_back(stageRect); }
    void popClipRect() override { clips_.pop_back(); }

    // One call per texture recorded.
    void drawRecorded(SDL_Renderer* renderer) const;
    int textures() const { return static_cast<int>(batches_.size()); }

private:
    struct Batch {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    engine::Matrix stageToPixels_;
    std::vector<engine::Rectangle> clips_;
    std::map<SDL_Texture*, Batch> batches_;
};
