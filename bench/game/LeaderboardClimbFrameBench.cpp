// What a frame of the tournament panel costs at its busiest: the player's row at rank 150 takes a
// win with a x3 powerup (the label and badge in flight), then climbs to rank 90 with 40 simulated
// rows scrolling through the band, 25 stars falling and an encouragement fading. A frame is the
// logic step (tweens, the flight's timeline, the merge's slides) and the drawing on the software
// target the headless runs use; the floor draws the same frame's quads, already transformed, with
// one SDL_RenderGeometry call per texture (rows the band cuts drawn whole).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "../engine/FloorPainter.h"
#include "Assets.h"
#include "GameHelpers.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/TournamentHost.h"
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
#include "support/RatioReport.h"

namespace {

using namespace engine;

constexpr const char* kPlayer = "1";
// The flight with a powerup lands at 2.4 s; the climb of 53 rows takes 1 + 40/30 s after it.
constexpr int kCycleFrames = 330;

std::filesystem::path buildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::vector<LeaderboardEntryData> slice(int playerRank) {
    std::vector<LeaderboardEntryData> rows;
    for (int rank = playerRank - 3; rank <= playerRank + 3; ++rank) {
        rows.emplace_back(rank == playerRank ? kPlayer : "p" + std::to_string(rank), "0",
                          "rival" + std::to_string(rank), rank, 100000 - 10 * rank);
    }
    return rows;
}

class PanelScene {
public:
    PanelScene() {
        painter_.setViewport(metrics_.viewport, stage_->stageWidth(), stage_->stageHeight());
        GameServices::install({.clock = clock_,
                               .juggler = juggler_,
                               .assets = {target_.renderer(), nullptr, nullptr, &queue_, nullptr},
                               .applicationFolder = buildFolder() / "app",
                               .stageWidth = stage_->stageWidth(),
                               .stageHeight = 320});
        bool loaded = false;
        Assets::init([&loaded](double ratio) { loaded = ratio >= 1.0; });
        for (int turns = 0; !loaded; ++turns) {
            if (queue_.drain() == 0) {
                std::this_thread::yield();
            }
            frame_.step(FrameStep::kStepSeconds);
            if (turns > 100000) {
                std::fprintf(stderr, "the packaged assets never loaded\n");
                std::abort();
            }
        }
        UserInfo::getInstance().setPlayerId(kPlayer);
        const auto end = Clock::wallTimeAfter(clock_->wallTime(), 3600);
        host_->tournamentId = [] { return std::int64_t{1}; };
        host_->tierCounts = [] { return std::array<nlohmann::json, 4>{10, 40, 150, 300}; };
        host_->tierPercentages = [] { return std::array<double, 4>{0.01, 0.05, 0.2, 0.5}; };
        host_->secondsRemainingInTournament = [this, end] {
            return GameHelpers::SecondsBetweenDates(clock_->wallTime(), end);
        };
    }
    ~PanelScene() {
        if (panel_) {
            panel_->destroy();
        }
        Assets::release();
    }

    // A new panel with the player settled at rank 150, then the spin's win and the rows of 90.
    void startClimb() {
        if (panel_) {
            panel_->destroy();
        }
        panel_ = LeaderboardManager::create(host_);
        panel_->entryCount = 1000;
        panel_->winnerTiers = {100000, 25000, 5000, 1000};
        panel_->setStyle();
        panel_->setPosition(stage_->stageWidth() / 2 + 120, 11);
        stage_->addChild(panel_);
        panel_->entriesForUpdate = slice(150);
        panel_->processNewData();
        for (int i = 0; i < 180; ++i) {
            step();
        }
        panel_->entriesForUpdate = slice(90);
        panel_->processNewDataWith(1000, 2);
        frames_ = 0;
    }
    void frame() {
        if (!panel_ || frames_ == kCycleFrames) {
            startClimb();
        }
        step();
        ++frames_;
        target_.clear(0x000000);
        painter_.begin();
        stage_->renderTree(painter_);
        painter_.end();
        drawCalls_.push_back(painter_.stats().drawCalls);
    }
    void record() {
        raw_ = std::make_unique<FloorPainter>(painter_.stageToPixels());
        stage_->renderTree(*raw_);
    }
    void rawFrame() {
        target_.clear(0x000000);
        raw_->drawRecorded(target_.renderer());
    }
    double medianDrawCalls() const { return bench::median(drawCalls_); }
    double mostDrawCalls() const { return drawCalls_.empty() ? 0 : *std::ranges::max_element(drawCalls_); }
    void finish() const { benchmark::DoNotOptimize(target_.capture().pixel(0, 0)); }

private:
    void step() {
        clock_->advance(FrameStep::kStepSeconds);
        frame_.step(FrameStep::kStepSeconds);
    }

    MainQueue queue_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::shared_ptr<Juggler> juggler_ = std::make_shared<Juggler>();
    StageMetrics metrics_ = computeStageMetrics(960, 540);
    RenderTarget target_ = RenderTarget::offscreen(960, 540);
    SdlPainter painter_{target_.renderer()};
    std::shared_ptr<Stage> stage_ = Stage::create(static_cast<float>(metrics_.designWidth), 320);
    FrameStep frame_{queue_, *juggler_, stage_};
    std::shared_ptr<TournamentHost> host_ = std::make_shared<TournamentHost>();
    std::shared_ptr<LeaderboardManager> panel_;
    std::unique_ptr<FloorPainter> raw_;
    std::vector<double> drawCalls_;
    int frames_ = 0;
};

// Our frame, then (untimed) the record of what it drew, then the floor drawing that record.
void BM_LeaderboardClimbVersusRaw(benchmark::State& state) {
    using Steady = std::chrono::steady_clock;
    const auto ms = [](Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    PanelScene scene;
    std::vector<double> oursMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        const auto start = Steady::now();
        scene.frame();
        oursMs.push_back(ms(Steady::now() - start));
        state.PauseTiming();
        scene.record();
        state.ResumeTiming();
        const auto floorStart = Steady::now();
        scene.rawFrame();
        floorMs.push_back(ms(Steady::now() - floorStart));
    }
    scene.finish();
    const double ours = bench::median(oursMs);
    const double floor = bench::median(floorMs);
    state.counters["ours_ms"] = ours;
    state.counters["floor_ms"] = floor;
    state.counters["draw_calls_median"] = scene.medianDrawCalls();
    state.counters["draw_calls_most"] = scene.mostDrawCalls();
    bench::printRatio(
        "the tournament panel during a win's flight with a x3 badge and the climb from 150 to 90 "
        "(40 simulated rows, 25 stars), software renderer",
        ours * 1000.0, floor * 1000.0, "us/frame", {1.5});
    std::printf("leaderboard climb: %.0f draw calls per frame (median), %.0f at most\n",
                scene.medianDrawCalls(), scene.mostDrawCalls());
}
BENCHMARK(BM_LeaderboardClimbVersusRaw)->Unit(benchmark::kMillisecond)->Iterations(2 * kCycleFrames);

}  // namespace
