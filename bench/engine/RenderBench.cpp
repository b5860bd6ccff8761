// What a frame of many sprites costs through our display tree and painter, against handing the
// same quads, already transformed, to SDL_RenderGeometry in one call. Both draw to the software
// target the headless runs use.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <random>
#include <vector>

#include "FloorPainter.h"
#include "SideBySide.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/StageMetrics.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

// 2,000 turned, tinted sprites from one four-picture atlas on a 960 × 540 target.
class SpriteScene {
public:
    SpriteScene() {
        const StageMetrics metrics = computeStageMetrics(960, 540);
        stage_ = Stage::create(static_cast<float>(metrics.designWidth), 320);
        painter_.setViewport(metrics.viewport, stage_->stageWidth(), stage_->stageHeight());

        TextureAtlasDescription description;
        for (int cell = 0; cell < 4; ++cell) {
            description.subTextures.push_back(
                {"cell" + std::to_string(cell), {cell * 32.0, 0, 32, 32}, std::nullopt});
        }
        atlas_ = std::make_unique<TextureAtlas>(
            RootTexture::create(target_.renderer(), DecodedImage::filled(128, 32, 0xFFFFFFFF)), description);

        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(0, stage_->stageWidth()), y(0, 320), turn(0, 360);
        std::uniform_int_distribution<std::uint32_t> color(0, 0xFFFFFF);
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = Image::create(atlas_->texture("cell" + std::to_string(i % 4)));
            sprite->setPivot(16, 16);
            sprite->setScale(0.5f);
            sprite->setPosition(x(random), y(random));
            sprite->setRotation(turn(random));
            sprite->setTint(color(random));
            stage_->addChild(sprite);
            sprites_.push_back(sprite);
        }
        captureRawQuads();
    }

    // The display tree's frame: every sprite turns a little, then the tree is drawn.
    void treeFrame() {
        for (const auto& sprite : sprites_) {
            sprite->setRotation(sprite->rotation() + 1.0f);
        }
        target_.clear(0x000000);
        painter_.begin();
        stage_->renderTree(painter_);
        painter_.end();
    }

    // The same quads, transformed once beforehand, in one call.
    void rawFrame() {
        target_.clear(0x000000);
        raw_->drawRecorded(target_.renderer());
    }

    void finish() const {
        // Make sure the work reached the pixels.
        benchmark::DoNotOptimize(target_.capture().pixel(0, 0));
    }

    RenderStats stats() const { return painter_.stats(); }

private:
    void captureRawQuads() {
        raw_ = std::make_unique<FloorPainter>(painter_.stageToPixels());
        stage_->renderTree(*raw_);
    }

    RenderTarget target_ = RenderTarget::offscreen(960, 540);
    SdlPainter painter_{target_.renderer()};
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::vector<std::shared_ptr<Image>> sprites_;
    std::unique_ptr<FloorPainter> raw_;
};

void BM_SpritesThroughDisplayTree(benchmark::State& state) {
    SpriteScene scene;
    for (auto _ : state) {
        scene.treeFrame();
    }
    scene.finish();
    state.counters["draw_calls"] = scene.stats().drawCalls;
    state.counters["quads"] = scene.stats().quads;
}
BENCHMARK(BM_SpritesThroughDisplayTree)->Unit(benchmark::kMillisecond);

void BM_SpritesAsRawGeometry(benchmark::State& state) {
    SpriteScene scene;
    for (auto _ : state) {
        scene.rawFrame();
    }
    scene.finish();
    state.counters["draw_calls"] = 1;
    state.counters["quads"] = kSprites;
}
BENCHMARK(BM_SpritesAsRawGeometry)->Unit(benchmark::kMillisecond);

// Both frames in turn, timed apart: ours_ms, floor_ms and their ratio (the aim is 1.3 or less).
void BM_SpritesTreeVersusRaw(benchmark::State& state) {
    SpriteScene scene;
    timeSideBySide(
        state, "2,000 turned sprites of one atlas, software renderer", {1.3}, [&] { scene.treeFrame(); },
        [&] { scene.rawFrame(); });
    scene.finish();
    state.counters["draw_calls"] = scene.stats().drawCalls;
}
BENCHMARK(BM_SpritesTreeVersusRaw)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
