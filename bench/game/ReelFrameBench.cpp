// The busiest moment of the reel window: three reels turning under the nine pay lines, with
// machine 1's generated atlas and the packaged interface atlas, on SDL's OpenGL renderer. A frame
// is the reels' per-frame step and the drawing; its floor is the same quads drawn with one call
// per texture and no update. It also reports the draw calls per atlas over many frames, the worst
// one included: the chest is a packaged picture that passes by among the machine's symbols.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SlotMachine/BetLineManager.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/WheelManager.h"
#include "SlotMachineSingleton.h"
#include "common/GameServices.h"
#include "engine/SideBySide.h"
#include "engine/display/Stage.h"
#include "engine/runtime/StageMetrics.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"
#include "support/GlStageDrawing.h"
#include "support/MachineOne.h"
#include "support/RatioReport.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCallSampleFrames = 600;

class ReelScene {
public:
    ReelScene() {
        const auto build = bench::buildFolder();
        ui_ = bench::loadAtlas(drawing_.renderer(), build / "app/spritesheets/hd/ui.xml",
                               build / "app/spritesheets/hd/ui.png");
        const auto machine = build / "content/ios-tessolin/1";
        GameServices::install({.juggler = juggler_, .packagedTexture = [ui = ui_](const std::string& name) {
                                   return ui->texture(name);
                               }});
        SlotMachineSingleton::getInstance().machineId = 1;
        SlotMachineSingleton::getInstance().assetManager().addTextureAtlas(
            "spritesheet", bench::loadAtlas(drawing_.renderer(), machine / "spritesheet-hd.xml",
                                            machine / "spritesheet-hd.png"));

        const StageMetrics metrics = computeStageMetrics(GlTarget::kWidth, GlTarget::kHeight);
        stage_ = Stage::create(static_cast<float>(metrics.designWidth), 320);
        drawing_.painter().setViewport(metrics.viewport, stage_->stageWidth(), stage_->stageHeight());

        wheels_ = WheelManager::create(bench::machineOneSymbols());
        wheels_->setPosition(stage_->stageWidth() / 2.0f - 230.0f, 160.0f);
        stage_->addChild(wheels_);
        auto lineLayer = Sprite::create();
        lineLayer->setPosition(wheels_->x(), wheels_->y());
        lineLayer->addChild(BetLineManager::create(9));
        stage_->addChild(lineLayer);
        wheels_->spinWheels();
        for (int i = 0; i < 60; ++i) {
            step();
        }
    }
    ~ReelScene() {
        stage_->destroy();
        SlotMachineSingleton::release();
        juggler_->purge();
    }

    void frame() {
        step();
        drawing_.draw(*stage_);
    }

    void floorFrame() { drawing_.drawFloor(); }

    void recordFloor() { drawing_.recordFloor(*stage_); }

    int drawCalls() const { return static_cast<int>(drawing_.stats().drawCalls); }
    int texturesInView() const { return drawing_.texturesInView(); }
    const std::string& rendererName() const { return drawing_.rendererName(); }

private:
    void step() {
        juggler_->advanceTime(kFrame);
        stage_->advanceTime(kFrame);
    }

    bench::GlStageDrawing drawing_;
    std::shared_ptr<Juggler> juggler_ = std::make_shared<Juggler>();
    std::shared_ptr<TextureAtlas> ui_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<WheelManager> wheels_;
};

void BM_SpinningReelsWithPayLines(benchmark::State& state) {
    ReelScene scene;
    // Draw calls over ten seconds of turning: most frames, and the worst with chests in view.
    std::vector<double> calls;
    for (int i = 0; i < kCallSampleFrames; ++i) {
        scene.frame();
        calls.push_back(scene.drawCalls());
    }
    scene.recordFloor();
    const double atlases = 2.0;
    const double typical = bench::median(calls);
    const double worst = *std::ranges::max_element(calls);
    bench::printRatio("reel window draw calls per atlas (median frame)", typical, atlases, "calls", {2.0});
    bench::printRatio("reel window draw calls per atlas (worst frame)", worst, atlases, "calls", {2.0});
    timeSideBySide(
        state, "three spinning reels under nine pay lines, OpenGL", {1.5}, [&] { scene.frame(); },
        [&] { scene.floorFrame(); });
    state.counters["median_calls"] = typical;
    state.counters["worst_calls"] = worst;
    state.counters["floor_calls"] = scene.texturesInView();
    state.SetLabel(scene.rendererName());
}
BENCHMARK(BM_SpinningReelsWithPayLines)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
