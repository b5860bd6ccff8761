// What a frame of many sprites costs through our display tree and painter, against handing the
// same quads, already transformed, to SDL_RenderGeometry in one call. Both draw to the software
// target the headless runs use.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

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
        SDL_RenderGeometry(target_.renderer(), atlas_->atlasTexture()->nativeTexture(), rawVertices_.data(),
                           static_cast<int>(rawVertices_.size()), rawIndices_.data(),
                           static_cast<int>(rawIndices_.size()));
    }

    void finish() const {
        // Make sure the work reached the pixels.
        benchmark::DoNotOptimize(target_.capture().pixel(0, 0));
    }

    RenderStats stats() const { return painter_.stats(); }

private:
    // Records what the painter would send, as one flat list.
    class RecordingPainter : public Painter {
    public:
        explicit RecordingPainter(const Matrix& stageToPixels) : stageToPixels_(stageToPixels) {}
        void drawQuad(const PaintedQuad& quad) override {
            Matrix toPixels = quad.matrix;
            toPixels.concat(stageToPixels_);
            const int first = static_cast<int>(vertices.size());
            for (const Vertex& v : quad.vertices) {
                const Point p = toPixels.transformPoint(v.position);
                vertices.push_back({{p.x, p.y},
                                    {static_cast<Uint8>(v.color >> 16), static_cast<Uint8>(v.color >> 8),
                                     static_cast<Uint8>(v.color), static_cast<Uint8>(v.alpha * 255)},
                                    {v.texCoord.x, v.texCoord.y}});
            }
            for (const int corner : {0, 1, 3, 1, 2, 3}) {
                indices.push_back(first + corner);
            }
        }
        void pushClipRect(const Rectangle&) override {}
        void popClipRect() override {}

        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;

    private:
        Matrix stageToPixels_;
    };

    void captureRawQuads() {
        RecordingPainter recorder(painter_.stageToPixels());
        stage_->renderTree(recorder);
        rawVertices_ = std::move(recorder.vertices);
        rawIndices_ = std::move(recorder.indices);
    }

    RenderTarget target_ = RenderTarget::offscreen(960, 540);
    SdlPainter painter_{target_.renderer()};
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::vector<std::shared_ptr<Image>> sprites_;
    std::vector<SDL_Vertex> rawVertices_;
    std::vector<int> rawIndices_;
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

// Both frames in turn, timed apart: ours_ms, raw_ms and their ratio (the aim is 1.3 or less).
void BM_SpritesTreeVersusRaw(benchmark::State& state) {
    SpriteScene scene;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration raw{};
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.treeFrame();
        const auto middle = Clock::now();
        scene.rawFrame();
        raw += Clock::now() - middle;
        ours += middle - start;
    }
    scene.finish();
    const double frames = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / frames;
    const double rawMs = std::chrono::duration<double, std::milli>(raw).count() / frames;
    state.counters["ours_ms"] = oursMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = rawMs > 0.0 ? oursMs / rawMs : 0.0;
    state.counters["draw_calls"] = scene.stats().drawCalls;
}
BENCHMARK(BM_SpritesTreeVersusRaw)->Unit(benchmark::kMillisecond);

}  // namespace
