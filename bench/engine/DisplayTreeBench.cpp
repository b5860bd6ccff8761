/*
 * Times building, measuring, painting and hit-testing one display tree. buildTree() makes the same
 * tree on each call; the last three benchmarks call it once before their loop, so its cost stays
 * out of their figures.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/display/Painter.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace {

using namespace engine;

// Takes the quads and discards them, so rendering is timed without any graphics work;
// DoNotOptimize keeps the compiler from dropping the vertices as unused.
class NullPainter : public Painter {
public:
    void drawQuad(const PaintedQuad& quad) override { benchmark::DoNotOptimize(quad.vertices[0].position); }
    void pushClipRect(const Rectangle&) override {}
    void popClipRect() override {}
};

// 5,000 nodes: 50 layers of 99 turned, scaled quads, the size of a busy lobby tower.
std::shared_ptr<Stage> buildTree() {
    auto stage = Stage::create(480, 320);
    for (int layerIndex = 0; layerIndex < 50; ++layerIndex) {
        auto layer = Sprite::create();
        layer->setPosition(static_cast<float>(layerIndex * 9), static_cast<float>(layerIndex % 7) * 30);
        layer->setRotation(static_cast<float>(layerIndex));
        // Layers 0, 5, 10 and so on to 45 get a clip, ten of the fifty.
        if (layerIndex % 5 == 0) {
            layer->setClipRect(Rectangle{0, 0, 200, 200});
        }
        for (int i = 0; i < 99; ++i) {
            auto quad = Quad::create(20, 20, 0xFF8040);
            // Rows of ten, 22 apart: quad 37 sits at 154, 66, with rotation 111 and scale 0.75.
            quad->setPosition(static_cast<float>(i % 10) * 22, static_cast<float>(i / 10) * 22);
            quad->setPivot(10, 10);
            quad->setRotation(static_cast<float>(i * 3));
            quad->setScale(0.5f + static_cast<float>(i % 4) * 0.25f);
            layer->addChild(quad);
        }
        stage->addChild(layer);
    }
    return stage;
}

void BM_BuildTree(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildTree());
    }
}
BENCHMARK(BM_BuildTree);

void BM_BoundsOfTree(benchmark::State& state) {
    const auto stage = buildTree();
    for (auto _ : state) {
        // Passing the stage itself asks for the bounds in its own coordinates.
        benchmark::DoNotOptimize(stage->getBounds(stage.get()));
    }
}
BENCHMARK(BM_BoundsOfTree);

void BM_RenderTree(benchmark::State& state) {
    const auto stage = buildTree();
    NullPainter painter;
    for (auto _ : state) {
        stage->renderTree(painter);
    }
}
BENCHMARK(BM_RenderTree);

void BM_HitTestTree(benchmark::State& state) {
    const auto stage = buildTree();
    for (auto _ : state) {
        // The point lies 10 units inside the right and bottom edges of the 480 by 320 stage.
        benchmark::DoNotOptimize(stage->hitTest({470, 310}));
    }
}
BENCHMARK(BM_HitTestTree);

}  // namespace
