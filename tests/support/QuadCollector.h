#pragma once

#include <vector>

#include "engine/display/Painter.h"

// A painter that keeps every quad it is handed, so a test can look at what would be drawn.
class QuadCollector : public engine::Painter {
public:
    void drawQuad(const engine::PaintedQuad& quad) override { quads.push_back(quad); }
    void pushClipRect(const engine::Rectangle&) override {}
    void popClipRect() override {}

    std::vector<engine::PaintedQuad> quads;
};
