// A frame of the whole play screen while a spin turns: machine 1's background, the three reels
// under the nine pay lines, the bet controls, the meter, the balance bar showing the spent bet,
// the tournament panel with its rows and countdown, the stars button, the spin and sound buttons,
// with the packaged sets and fonts loaded the way the game loads them, on SDL's OpenGL renderer.
// A frame is the logic step (tweens, the reels' step, the panel's tick) and the drawing; its
// floor is the same quads, already transformed, drawn with one call per texture and no update.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "Assets.h"
#include "Game.h"
#include "Leaderboard/LeaderboardEntryData.h"
#include "SlotMachine/PlayScreen.h"
#include "SlotMachine/PlayScreenOwner.h"
#include "SlotMachine/StandInSlotMachine.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/SideBySide.h"
#include "engine/animation/Juggler.h"
#include "engine/app/FrameStep.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/MainQueue.h"
#include "engine/runtime/StageMetrics.h"
#include "quests/ObjectiveInfo.h"
#include "support/GlStageDrawing.h"
#include "support/MachineOne.h"
#include "support/RatioReport.h"

namespace {

using namespace engine;

constexpr int kRows = 10;
constexpr std::int64_t kTournamentSeconds = 3600;

// What the screen asks of its play state, answered with a visit's fixed data.
class BenchVisit final : public PlayScreenOwner {
public:
    // The members are initialized in the order of their declaration, not of this list. machine_ is
    // built from bets_, so bets_ has to stay declared above it.
    explicit BenchVisit(std::shared_ptr<ManualClock> clock)
        : clock_(std::move(clock)),
          layer_(Sprite::create()),
          machine_(std::make_shared<StandInSlotMachine>(bets_, bench::machineOneSymbols())),
          objectives_(std::make_shared<ObjectiveInfo>(4, 9)) {}

    Sprite& stateLayer() override { return *layer_; }
    SpinRoad* spinRoad() const override { return nullptr; }
    const std::vector<std::int64_t>& betAmounts() const override { return bets_; }
    double tournamentId() const override { return 81; }
    void setTournament(std::int64_t, std::int64_t) override {}
    // Counts down on the manual clock, so the time left changes only when the scene steps: at 10
    // clock seconds it is 3590. Nothing stops it at zero once the clock passes kTournamentSeconds.
    double secondsRemainingInTournament() const override {
        return static_cast<double>(kTournamentSeconds) - clock_->seconds();
    }
    const std::array<double, 4>& tierPercentages() const override { return tierPercentages_; }
    const std::array<double, 4>& tierCounts() const override { return tierCounts_; }
    const std::shared_ptr<ObjectiveInfo>& objectiveInfo() const override { return objectives_; }
    std::int64_t machineId() const override { return 1; }
    // The screen's requests to its owner do nothing here; the scene starts the spin itself through
    // startSpinPresentation.
    void pullHandle() override {}
    void showMoveOnDialog(int) override {}
    void homeButtonTouched() override {}
    void goBackToLobbyWithTransition() override {}
    // The caller gets a weak pointer; the machine lives as long as this visit holds it.
    std::weak_ptr<ISlotMachine> slotMachine() override { return machine_; }
    const std::vector<std::shared_ptr<ItemData>>& machineItemsData() const override {
        return machine_->machineItemsData();
    }
    const std::shared_ptr<Sprite>& layer() const { return layer_; }

private:
    std::shared_ptr<ManualClock> clock_;
    std::vector<std::int64_t> bets_ = {10, 25};
    std::array<double, 4> tierPercentages_ = {1, 5, 20, 50};
    std::array<double, 4> tierCounts_ = {1, 5, 20, 50};
    std::shared_ptr<Sprite> layer_;
    std::shared_ptr<StandInSlotMachine> machine_;
    std::shared_ptr<ObjectiveInfo> objectives_;
};

// Scores fall evenly with rank, so the rows arrive already sorted: rank 1 gets 10 * 12500 = 125000
// and rank 10 gets 12500.
std::vector<LeaderboardEntryData> leaderboardRows() {
    std::vector<LeaderboardEntryData> rows;
    for (int rank = 1; rank <= kRows; ++rank) {
        rows.emplace_back(std::to_string(100 + rank), std::nullopt, "Player " + std::to_string(rank), rank,
                          (kRows + 1 - rank) * 12500);
    }
    return rows;
}

// Owns everything one play screen needs and brings it into a running spin in the constructor.
// After that frame() steps and draws, while recordFloor() and floorFrame() serve the comparison.
// Simulated time moves only through step().
class PlayScene {
public:
    // The order matters: the services are installed before the assets load through them, and the
    // sets and machine 1's atlas are in place before the screen is built and laid out.
    PlayScene() {
        drawing_.painter().setViewport(metrics_.viewport, stage_->stageWidth(), stage_->stageHeight());
        GameServices::install({.clock = clock_,
                               .juggler = juggler_,
                               .storageFolder = storage_,
                               .assets = {drawing_.renderer(), nullptr, nullptr, &queue_, nullptr},
                               .applicationFolder = bench::buildFolder() / "app",
                               .contentScaleFactor = 2.0,
                               .stageWidth = stage_->stageWidth(),
                               .stageHeight = 320});
        bool loaded = false;
        // The callback writes to a local variable, so the constructor waits in runUntil until it
        // has reported the full ratio.
        Assets::init([&loaded](double ratio) { loaded = ratio >= 1.0; });
        runUntil([&loaded] { return loaded; });
        openMachineOne();

        // The player's values are set before showModelBalanceAndLevel is called on the screen.
        auto& user = UserInfo::getInstance();
        user.creditBalance = 250000;
        user.experienceLevel = 7;
        user.experienceLevelXP = 1200;
        user.experienceLevelRange = 3500;
        screen_ = std::make_unique<PlayScreen>(visit_, *game_);
        screen_->showModelBalanceAndLevel();
        screen_->processLeaderboardLoad(leaderboardRows(), 240, {});
        stage_->addChild(visit_.layer());
        auto content = Sprite::create();
        visit_.layer()->addChild(content);
        if (!screen_->layoutMachine(*content)) {
            std::fprintf(stderr, "machine 1 could not be laid out\n");
            std::abort();
        }
        screen_->startLeaderboardTimer();
        screen_->setBetsLocked(true);
        screen_->startSpinPresentation(screen_->lineAmount(), screen_->totalBet(), screen_->totalBet());
        // These steps advance the logic without drawing, so the start of the spin stays out of the
        // measured frames.
        for (int i = 0; i < 60; ++i) {
            step();  // the reels are up to speed, the lines' flash is over
        }
    }
    // The screen is destroyed before the stage that holds its layer, and the shared machine and
    // assets are released while the renderer in drawing_ still exists, since members outlive this
    // body. The storage folder goes last.
    ~PlayScene() {
        screen_->destroy();
        stage_->destroy();
        SlotMachineSingleton::release();
        Assets::release();
        juggler_->purge();
        std::filesystem::remove_all(storage_);
    }

    void frame() {
        step();
        drawing_.draw(*stage_);
    }
    // Draws without stepping, so the logic's cost stays out of the floor; recordFloor has to come
    // first.
    void floorFrame() { drawing_.drawFloor(); }
    void recordFloor() { drawing_.recordFloor(*stage_); }
    bool reelsTurning() const { return screen_->isAnyWheelSpinning(); }
    RenderStats stats() const { return drawing_.stats(); }
    int texturesInView() const { return drawing_.texturesInView(); }
    const std::string& rendererName() const { return drawing_.rendererName(); }

private:
    // Fills the shared machine singleton directly from the build's content folder, with no
    // download; the destructor releases it again.
    void openMachineOne() {
        auto& machine = SlotMachineSingleton::getInstance();
        machine.machineId = 1;
        machine.setMachineColors({"1B4F72", "2874A6", "7D3C98", "B03A2E", "1E8449"});
        const auto folder = bench::buildFolder() / "content/ios-tessolin/1";
        machine.assetManager().addTextureAtlas(
            "spritesheet", bench::loadAtlas(drawing_.renderer(), folder / "spritesheet-hd.xml",
                                            folder / "spritesheet-hd.png"));
    }
    // The clock and the frame step advance by the same fixed amount, so the countdown and the
    // animations agree however long a frame really takes.
    void step() {
        clock_->advance(FrameStep::kStepSeconds);
        frame_.step(FrameStep::kStepSeconds);
    }
    // Drains the main queue and steps until `done` holds, yielding the processor when the queue
    // was empty. The deadline uses the steady clock because step() moves the manual one at
    // whatever speed this loop turns. Running out of time aborts, as there would be no complete
    // screen to measure.
    template <class Done>
    void runUntil(Done done) {
        // The decoding threads share a busy machine: give them a minute of real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (queue_.drain() == 0) {
                std::this_thread::yield();
            }
            step();
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "the packaged sets never loaded\n");
                std::abort();
            }
        }
    }

    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    std::filesystem::path storage_ =
        std::filesystem::temp_directory_path() / ("play-screen-bench-" + std::to_string(getpid()));
    // Members are destroyed in reverse order, so the screen, the visit and the stage go before the
    // renderer in drawing_. The order also serves construction: stage_ needs metrics_, frame_
    // needs the queue, juggler and stage, and visit_ needs the clock.
    bench::GlStageDrawing drawing_;
    MainQueue queue_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::shared_ptr<Juggler> juggler_ = std::make_shared<Juggler>();
    StageMetrics metrics_ = computeStageMetrics(GlTarget::kWidth, GlTarget::kHeight);
    std::shared_ptr<Stage> stage_ = Stage::create(static_cast<float>(metrics_.designWidth), 320);
    FrameStep frame_{queue_, *juggler_, stage_};
    std::shared_ptr<Game> game_ = std::make_shared<Game>();
    BenchVisit visit_{clock_};
    std::unique_ptr<PlayScreen> screen_;
};

// The floor is recorded once, from the first frame after the setup. It repeats that one picture
// through the whole run, while the measured side keeps stepping and draws a new state each time.
void BM_PlayScreenDuringASpin(benchmark::State& state) {
    PlayScene scene;
    scene.frame();
    scene.recordFloor();
    timeSideBySide(
        state, "the whole play screen while the reels turn (step and drawing), OpenGL", {1.5},
        [&] { scene.frame(); }, [&] { scene.floorFrame(); });
    // Checked after the loop: had the reels come to rest on the way, part of the samples would
    // describe an idle screen, so the run aborts instead of finishing with a label and counters.
    if (!scene.reelsTurning()) {
        std::fprintf(stderr, "the reels stopped during the measurement\n");
        std::abort();
    }
    state.counters["draw_calls"] = scene.stats().drawCalls;
    state.counters["quads"] = scene.stats().quads;
    state.counters["textures_in_view"] = scene.texturesInView();
    std::printf("play screen: %d draw calls, %d quads, %d textures in view\n", scene.stats().drawCalls,
                scene.stats().quads, scene.texturesInView());
    state.SetLabel(scene.rendererName());
}
// With a fixed count the scene is built and its assets loaded for one run of 600 frame pairs,
// rather than again for each trial the library makes to choose a count.
BENCHMARK(BM_PlayScreenDuringASpin)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
