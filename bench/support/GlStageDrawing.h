#pragma once

// A stage drawn the way the frame benchmarks on OpenGL draw it: our painter into a hidden GL
// window, and the floor, the same quads recorded once and drawn with one call per texture.
#include <memory>
#include <string>

#include "engine/FloorPainter.h"
#include "engine/GlTarget.h"
#include "engine/display/Stage.h"
#include "engine/render/SdlPainter.h"

namespace bench {

class GlStageDrawing {
public:
    SDL_Renderer* renderer() const { return target_.renderer(); }
    engine::SdlPainter& painter() { return painter_; }

    void draw(engine::Stage& stage) {
        clear();
        painter_.begin();
        stage.renderTree(painter_);
        painter_.end();
        target_.finish();
    }
    void recordFloor(engine::Stage& stage) {
        floor_ = std::make_unique<FloorPainter>(painter_.stageToPixels());
        stage.renderTree(*floor_);
    }
    void drawFloor() {
        clear();
        floor_->drawRecorded(target_.renderer());
        target_.finish();
    }

    engine::RenderStats stats() const { return painter_.stats(); }
    int texturesInView() const { return floor_ ? floor_->textures() : 0; }
    const std::string& rendererName() const { return target_.rendererName(); }

private:
    void clear() {
        SDL_SetRenderDrawColor(target_.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(target_.renderer());
    }

    GlTarget target_;
    engine::SdlPainter painter_{target_.renderer()};
    std::unique_ptr<FloorPainter> floor_;
};

}  // namespace bench
