// What a frame of the lobby's tower costs: the development server's six floors and sixteen
// machines with their own pictures from the content folder, the fountain spraying, the map
// panned by a finger every frame or zoomed all the way out. A frame is the logic step (touch,
// tweens, culling, the fountain's particles) and the drawing on the software target the headless
// runs use; the floor draws the same visible quads, already transformed, with one
// SDL_RenderGeometry call per texture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "../engine/FloorPainter.h"
#include "../engine/SideBySide.h"
#include "Assets.h"
#include "Tower/MapState.h"
#include "Tower/TowerFloor.h"
#include "Tower/TowerMachine.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/app/FrameStep.h"
#include "engine/display/Stage.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/MainQueue.h"
#include "engine/runtime/StageMetrics.h"
#include "engine/storage/FileSystem.h"

namespace {

using namespace engine;

// The development server's tower (tools/devserver/machines.json), every floor unlocked.
std::vector<FloorInfo> devserverFloors() {
    // Grouped by floor, from the lowest up: 3 + 3 + 3 + 2 + 2 + 3 make the sixteen machines. The
    // constructor of TowerScene and keepMachinePictures() count on the ids being 1 to 16 without
    // gaps.
    const std::vector<std::vector<std::int64_t>> machines = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9},
                                                             {10, 11},  {12, 13},  {14, 15, 16}};
    // One entry for each group above, read by the same index; a floor added there needs a number
    // here too.
    const int required[] = {0, 3, 8, 14, 20, 26};
    std::vector<FloorInfo> floors;
    for (std::size_t n = 0; n < machines.size(); ++n) {
        std::vector<MachineInfo> onFloor;
        for (const auto id : machines[n]) {
            // The id alone decides the varying values, so every run builds the same mix: machine
            // 12 gets 0, true, true, true and machine 7 gets 3, false, false, false.
            onFloor.emplace_back(id, 0, 0, 0, static_cast<int>(id % 4), id % 2 == 0, id % 3 == 0,
                                 id % 4 == 0);
        }
        floors.emplace_back(static_cast<std::int64_t>(n + 1), onFloor, false, required[n]);
    }
    // A seventh entry without machines on top of the six floors, so it adds nothing to the machine
    // count.
    floors.emplace_back(7, std::vector<MachineInfo>{}, true, 32);
    return floors;
}

// Finds the build folder from the running program, not from the working directory: the first
// parent_path() drops the program's name, the second the folder it lies in, so build/bench/tower
// gives build. It relies on Linux's /proc.
std::filesystem::path buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The whole lobby tower without a window. The constructor returns only when the tower is ready and
// its first zoom is over. After that a bench moves the map, draws a frame, calls record() and may
// then compare drawFrame() or panFrame() with rawFrame().
class TowerScene {
public:
    TowerScene() {
        painter_.setViewport(metrics_.viewport, stage_->stageWidth(), stage_->stageHeight());
        // The pictures have to lie in the storage folder before the map is made, because each
        // machine's own picture is checked for as soon as the tower is ready.
        keepMachinePictures();
        GameServices::install({.clock = clock_,
                               .juggler = juggler_,
                               .storageFolder = storage_,
                               .assets = {target_.renderer(), nullptr, nullptr, &queue_, nullptr},
                               .applicationFolder = buildFolder() / "app",
                               .stageWidth = stage_->stageWidth(),
                               .stageHeight = 320});
        bool loaded = false;
        // The callback holds a reference to a local variable, which is fine because runUntil()
        // does not return before the ratio has reached 1.0.
        Assets::init([&loaded](double ratio) { loaded = ratio >= 1.0; });
        runUntil([&loaded] { return loaded; });
        UserInfo::getInstance().setPlayerId("1");
        UserInfo::getInstance().setTopFloorReached(6);

        owner_ = std::make_shared<MapStateDelegate>();
        owner_->towerReady = [this] { ready_ = true; };
        owner_->onMapViewPortChanged = [this](float, float, float) {
            // map_ is assigned only when MapState::create() has returned, so a change of view
            // reported during the creation finds it still null.
            if (map_) {
                map_->updateFloorVisibility();
            }
        };
        map_ = MapState::create(owner_, devserverFloors());
        map_->setY(320);
        stage_->addChild(map_);
        runUntil([this] { return ready_; });
        for (int id = 1; id <= 16; ++id) {
            // A machine without its own picture would make the scene cheaper or different, so the
            // run stops here instead of timing it.
            if (!map_->getMachineById(id)->showsOwnPicture()) {
                std::fprintf(stderr, "machine %d has no picture of its own\n", id);
                std::abort();
            }
        }
        map_->initialTowerZoom(0.5);
        for (int i = 0; i < 60; ++i) {
            frame_.step(FrameStep::kStepSeconds);  // the first zoom ends, touch unlocks
        }
    }
    // The map goes before the assets it draws with. Both benches run in one process and so use the
    // same folder name; removing the folder here lets the next scene copy its pictures again.
    ~TowerScene() {
        map_->destroy();
        Assets::release();
        std::filesystem::remove_all(storage_);
    }

    // A finger on the tower that moves up and down a little every frame.
    void startPanning() {
        stage_->injectTouch(1, TouchPhase::Began, 240, 160);
        fingerY_ = 160;
    }
    void zoomOut() { map_->zoomToLocation(2, 0, MapState::SCALE_MIN); }

    // One frame of the finger's sweep. It moves by 2 a frame and turns once it has passed a limit:
    // from 160 it reaches 222 after 31 frames, goes back to 220 and on down to 98, then up again.
    // startPanning() must have put finger 1 down first.
    void panFrame() {
        fingerY_ += fingerStep_;
        if (fingerY_ > 220 || fingerY_ < 100) {
            fingerStep_ = -fingerStep_;
        }
        stage_->injectTouch(1, TouchPhase::Moved, 240, fingerY_);
        drawFrame();
    }
    // The logic step comes first, so the drawing shows the state after this frame's touch and
    // tweens. panFrame() relies on that by injecting the touch before calling it.
    void drawFrame() {
        frame_.step(FrameStep::kStepSeconds);
        target_.clear(0x000000);
        painter_.begin();
        stage_->renderTree(painter_);
        painter_.end();
    }
    // The floor of what is on screen now.
    void record() {
        // Each call starts a new recording with the painter's present mapping to pixels. It takes
        // the stage as it stands, so the frame to compare with must have been stepped before.
        raw_ = std::make_unique<FloorPainter>(painter_.stageToPixels());
        stage_->renderTree(*raw_);
    }
    // Draws the recorded quads with no logic step and no walk through the stage. record() must
    // have been called, since raw_ is null until then.
    void rawFrame() {
        target_.clear(0x000000);
        raw_->drawRecorded(target_.renderer());
    }
    RenderStats stats() const { return painter_.stats(); }
    int texturesInView() const { return raw_ ? raw_->textures() : 0; }
    // Counts by floor: a visible floor adds all its machines, even those that may lie outside the
    // picture, and a hidden one adds none.
    int visibleMachines() const {
        int count = 0;
        for (const auto& floor : map_->floors()) {
            count += floor->visible() ? static_cast<int>(floor->machines().size()) : 0;
        }
        return count;
    }
    // Reads the target back and marks a pixel as used, so the drawing has a result that something
    // depends on.
    void finish() const { benchmark::DoNotOptimize(target_.capture().pixel(0, 0)); }

private:
    void keepMachinePictures() {
        const auto content = buildFolder() / "content" / "ios-tessolin";
        for (int id = 1; id <= 16; ++id) {
            const auto picture = content / std::to_string(id) / "lobby-hd.png";
            std::filesystem::create_directories(storage_ / std::to_string(id));
            // copy_file() throws when the source is missing or the copy already exists, so a scene
            // cannot start on another one's leftovers.
            std::filesystem::copy_file(picture, storage_ / std::to_string(id) / "lobby-hd.png");
        }
    }
    // Turns the game loop until done() holds, testing it before each turn. When no task was
    // waiting it yields, so that loading threads get the processor. The manual clock and the frame
    // step advance by the same amount, so time here depends on the number of turns and not on real
    // time. After more than 100000 turns it gives up and aborts, rather than hang.
    template <class Done>
    void runUntil(Done done) {
        for (int turns = 0; !done(); ++turns) {
            if (queue_.drain() == 0) {
                std::this_thread::yield();
            }
            clock_->advance(FrameStep::kStepSeconds);
            frame_.step(FrameStep::kStepSeconds);
            if (turns > 100000) {
                std::fprintf(stderr, "the tower never got ready\n");
                std::abort();
            }
        }
    }

    // The members are built in the order they are declared, and later ones use earlier ones:
    // painter_ needs target_, stage_ needs metrics_, and frame_ needs queue_, juggler_ and stage_.
    // Keep that order when adding or moving any. The process id in the name keeps two runs at the
    // same time apart.
    std::filesystem::path storage_ =
        std::filesystem::temp_directory_path() / ("tower-bench-" + std::to_string(getpid()));
    MainQueue queue_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::shared_ptr<Juggler> juggler_ = std::make_shared<Juggler>();
    StageMetrics metrics_ = computeStageMetrics(960, 540);
    RenderTarget target_ = RenderTarget::offscreen(960, 540);
    SdlPainter painter_{target_.renderer()};
    std::shared_ptr<Stage> stage_ = Stage::create(static_cast<float>(metrics_.designWidth), 320);
    FrameStep frame_{queue_, *juggler_, stage_};
    std::shared_ptr<MapStateDelegate> owner_;
    std::shared_ptr<MapState> map_;
    std::unique_ptr<FloorPainter> raw_;
    bool ready_ = false;
    float fingerY_ = 160;
    float fingerStep_ = 2;
};

void report(benchmark::State& state, const TowerScene& scene) {
    state.counters["draw_calls"] = scene.stats().drawCalls;
    state.counters["quads"] = scene.stats().quads;
    state.counters["textures_in_view"] = scene.texturesInView();
    state.counters["machines_in_view"] = scene.visibleMachines();
    std::printf("tower: %d draw calls, %d quads, %d textures and %d machines in view\n",
                scene.stats().drawCalls, scene.stats().quads, scene.texturesInView(),
                scene.visibleMachines());
}

void BM_TowerPanningVersusRaw(benchmark::State& state) {
    TowerScene scene;
    scene.startPanning();
    // One panned frame first, so the recorded floor holds the tower as it looks under the moving
    // finger and not as the constructor left it.
    scene.panFrame();
    scene.record();
    timeSideBySide(
        state, "the tower panned under a finger, fountain on, software renderer", {1.5},
        [&] { scene.panFrame(); }, [&] { scene.rawFrame(); });
    scene.finish();
    // Called after the timing, so the draw calls, quads and machines are those of the scene as it
    // ended, while the texture count belongs to the recorded floor.
    report(state, scene);
}
BENCHMARK(BM_TowerPanningVersusRaw)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_TowerZoomedOutVersusRaw(benchmark::State& state) {
    TowerScene scene;
    scene.zoomOut();
    scene.drawFrame();
    scene.record();
    timeSideBySide(
        state, "the tower zoomed all the way out, fountain on, software renderer", {1.5},
        [&] { scene.drawFrame(); }, [&] { scene.rawFrame(); });
    scene.finish();
    report(state, scene);
}
BENCHMARK(BM_TowerZoomedOutVersusRaw)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
