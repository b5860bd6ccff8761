#pragma once

#include <string>

#include "engine/render/SdlHandles.h"

// A hidden window with SDL's OpenGL renderer, on SDL's off-screen video driver so that it needs
// no display (Mesa draws it on the processor where there is no graphics card). Benchmarks that
// compare our painter with a floor draw both through one of these.
class GlTarget {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    GlTarget();

    SDL_Renderer* renderer() const { return renderer_.get(); }
    // The renderer's name ("opengl" unless the machine could not give one).
    const std::string& rendererName() const { return name_; }
    // Waits until everything sent has reached the pixels, as presenting a frame would.
    void finish() const;

private:
    engine::SdlSubsystems video_;
    engine::SdlWindowPtr window_;
    engine::SdlRendererPtr renderer_;
    std::string name_;
};
