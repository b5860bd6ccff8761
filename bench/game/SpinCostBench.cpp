// The game thread's CPU for one whole spin: the spin road's tap, the signed "PULL_HANDLE" request,
// the reply's checks and reading, the held result applied when the reels report, on a loopback
// server that answers a stored signed reply. Held against the floor measured in the same run: the
// same request signed and the same reply parsed and checked directly, with no game around them.
// Only the calling thread's CPU counts; the network worker and the server are not the game's frame.
// The model's writes go through the local store as in the game, which the floor does not do.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <ctime>
#include <filesystem>
#include <thread>

#include "Database.h"
#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "SlotMachine/SpinRoad.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "quests/ObjectiveInfo.h"
#include "support/RatioReport.h"
#include "support/SpinRequest.h"

namespace {

// Each sample is the mean of kSpins spins, and the printed figures are the medians of kRuns
// samples, so one disturbed run out of seven does not move the result much.
constexpr int kSpins = 200;
constexpr int kRuns = 7;

// CPU time of the calling thread alone, in milliseconds: 1 s and 500,000,000 ns give 1500.0. Only
// the difference of two readings on the same thread means anything.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The reply the loopback server hands out for every request, signed with the salt the game checks
// replies with. Its amounts agree with each other: the two winning lines pay 300 and 150, which
// make the 450 of "winnings".
nlohmann::json spinReplyBody(const std::string& salt) {
    auto reply = nlohmann::json::parse(R"({
        "tournament_id": 88, "winnings": 450, "credit_balance": 120450.0, "alltime_winnings": 9876543,
        "wheels": {"1t": 3, "1m": 5, "1b": 1, "2t": 5, "2m": 5, "2b": 2, "3t": 4, "3m": 5, "3b": 6},
        "winning_lines": [{"line_number": 1, "spots": [2, 5, 8], "amt": 300},
                          {"line_number": 4, "spots": [1, 5, 9], "amt": 150}],
        "level_progress": {"level": 12, "range": 4000, "exp": 1250},
        "multipliers": [{"multiplier_id": 1, "amount": 3}, {"multiplier_id": 2, "amount": 0}],
        "t1_size": 1, "t2_size": 5, "t3_size": 20, "t4_size": 50,
        "t1_reward": 100000, "t2_reward": 25000, "t3_reward": 5000, "t4_reward": 1000,
        "ranks": [{"id": "1542", "fbid": "0", "name": "Ann", "global_rank": 3, "total_tokens_won": 4500}],
        "leaderboard_count": 87, "multiplier_used": 0,
        "objectives": {"credits_won": 1000, "credit_target": 50000, "s1": 0, "s2": 0, "s3": 0}})");
    // Collected before "hash" is added, so the signature covers every other top-level member and
    // not itself.
    ProtocolSignature::TextFields fields;
    for (const auto& [key, value] : reply.items()) {
        fields.emplace_back(key, ProtocolText::of(value));
    }
    reply["hash"] = ProtocolSignature::sign(fields, salt);
    return reply;
}

// A screen that shows nothing: the bench measures the road and the server client, not drawing.
class QuietScreen final : public SpinRoadScreen {
public:
    // Tells BM_SpinCost that the answer has reached the screen. Both setStopItems() and
    // stopWheelsWithError() set it, so a failed spin ends the wait as well; the caller clears it
    // before each pull.
    bool stopped = false;
    bool isAnyWheelSpinning() const override { return false; }
    // Agrees with the two values below: 9 lines at 25 each make 225.
    std::int64_t totalBet() const override { return 225; }
    int lineAmount() const override { return 9; }
    std::int64_t betAmount() const override { return 25; }
    void setBetsLocked(bool) override {}
    void purchaseCredits(bool) override {}
    void startSpinPresentation(int, std::int64_t, std::int64_t) override {}
    void setStopItems(const std::array<int, 9>&) override { stopped = true; }
    void stopWheelsWithError() override { stopped = true; }
    void evalArrow() override {}
    void clearDeductionSimulation() override {}
    void balanceRollUp() override {}
    void settleBalance() override {}
    void flyCoinsIn(const std::vector<CoinGroupAt>&) override {}
    void tournamentEndSequence() override {}
    void removeLeaderboardRefreshNotification() override {}
    void processLeaderboardSpin(const std::vector<LeaderboardEntryData>&, std::int64_t,
                                const std::array<nlohmann::json, 4>&, std::int64_t, std::int64_t) override {}
    void evaluateActivePowerupQuantity() override {}
    void showSpinError(int) override {}
    void showQuestPopups(const std::vector<QuestInfo>&) override {}
    void playEffect(const char*) override {}
    void showWinningLine(const WinningBetData&) override {}
    void hideWinningLines() override {}
    void returnLinesOverReels() override {}
    std::int64_t meterLevel() const override { return 12; }
    void showModelExperience(double, double) override {}
    // Nothing is shown that could finish later, so the completion runs at once; if it were
    // dropped, whatever the caller put behind the popup would never happen. The same holds for
    // showRateUs().
    void showLevelUp(std::function<void()> completion) override { completion(); }
    void showRateUs(std::function<void()> completion) override { completion(); }
    void evalMinigameAndSpinPermission() override {}
};

// An HTTP server on its own thread that gives the same stored body to every command. Its work
// stays out of the figures because threadCpuMs() counts only the bench's thread.
class LoopbackGameServer {
public:
    explicit LoopbackGameServer(std::string body) : body_(std::move(body)) {
        // Small replies go out at once instead of being held back to be merged with later data,
        // which keeps the waits short.
        server_.set_tcp_nodelay(true);
        // Matches a single word after /api/, so "PULL_HANDLE" and any other command posted there
        // get the same answer.
        server_.Post(R"(/api/(\w+))", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(body_, "application/json");
        });
        // The port is bound before the thread starts, so endpoint() is already right when the
        // constructor returns. The system picks a free port, which lets several runs share one
        // computer.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // stop() makes listen_after_bind() return, and only then can join() finish. Destroying a
    // thread that is still joinable would end the program.
    ~LoopbackGameServer() {
        server_.stop();
        thread_.join();
    }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }

private:
    std::string body_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

void BM_SpinCost(benchmark::State& state) {
    auto settings = std::make_shared<engine::Settings>(
        engine::Settings::fromFile(std::filesystem::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json"));
    // Both salts come from the settings that the game itself is given below, so the stored reply
    // and the floor's request are signed with the same values the game reads.
    const std::string replySalt = settings->text("RECEIVING_SALT");
    const std::string requestSalt = settings->text("SENDING_SALT");
    const nlohmann::json reply = spinReplyBody(replySalt);
    const LoopbackGameServer server(reply.dump());
    // The port is known only once the server exists, so the addresses are replaced here, before
    // the services are installed. Setting both sends the request to the loopback server whichever
    // of the two is in use.
    settings->set("API_PRODUCTION_ENDPOINT", server.endpoint());
    settings->set("API_DEV_ENDPOINT", server.endpoint());
    auto clock = std::make_shared<engine::ManualClock>();
    auto juggler = std::make_shared<engine::Juggler>();
    const auto storage = std::filesystem::temp_directory_path() / "vantorra-spin-cost-bench";
    std::filesystem::create_directories(storage);
    GameServices::install({.clock = clock,
                           .juggler = juggler,
                           .settings = settings,
                           .storageFolder = storage,
                           .credentials = std::make_shared<engine::MemoryCredentialStore>()});
    // Declared before the HTTP client, which holds on to it, so that it is destroyed after the
    // client.
    engine::MainQueue queue;
    engine::CurlHttpClient http(queue, "vantorra-bench");
    Database::setHttpClient(&http);
    auto& user = UserInfo::getInstance();
    user.minimumSpinTime = 0;

    QuietScreen screen;
    SpinRoad road(screen, std::make_shared<ObjectiveInfo>(0, 10));
    road.setMachineId(7);
    std::vector<double> oursMs, floorMs;
    for (auto _ : state) {
        // Game and floor are measured in turn within each run, so a change in the processor's
        // speed during the bench falls on both sides.
        for (int run = 0; run < kRuns; ++run) {
            // A blocked thread uses no CPU: the waits for the server count nothing.
            const double start = threadCpuMs();
            for (int spin = 0; spin < kSpins; ++spin) {
                // Every spin starts from the same large balance, whatever the previous reply of
                // 120450 credits left behind, so the 225 of the bet can always be paid.
                user.creditBalance = 1e9;
                road.setCanSpinMachine(true);
                // Cleared before the pull; left over from the previous spin, it would let the loop
                // below end before this spin's answer came.
                screen.stopped = false;
                road.pullHandle();
                // Stands in for the game loop: drain() runs the tasks the network side has queued
                // on this thread, and the juggler moves on by one frame of 1/60 s each turn, so
                // delayed calls on the road come due.
                while (!screen.stopped) {
                    queue.waitForTask(std::chrono::milliseconds(100));
                    queue.drain();
                    juggler->advanceTime(1.0 / 60.0);
                }
                // There are no reels to report, so the bench says itself that the last one has
                // stopped, which lets the held result be applied. The cycle of winning lines is
                // then cancelled so that it does not run on into the next spin.
                road.lastWheelStopped();
                road.cancelCycleSequence();
            }
            const double cpu = threadCpuMs() - start;
            // Mean per spin: 40 ms of CPU for 200 spins is stored as 0.2 and printed as 200 us
            // after the factor of 1000 below.
            oursMs.push_back(cpu / kSpins);

            // Built before the floor's clock starts, since putting the fields together is not part
            // of the floor.
            const ProtocolSignature::TextFields request = bench::spinRequest();
            const double floorStart = threadCpuMs();
            for (int spin = 0; spin < kSpins; ++spin) {
                benchmark::DoNotOptimize(ProtocolSignature::sign(request, requestSalt));
                const auto parsed = nlohmann::json::parse(reply.dump());
                benchmark::DoNotOptimize(ProtocolSignature::replyMatches(parsed, replySalt));
            }
            floorMs.push_back((threadCpuMs() - floorStart) / kSpins);
        }
    }
    // The road goes first, while the client and the services it works with are still in place.
    // Database keeps a bare pointer to the local client, so it is cleared before that client goes
    // out of scope, and the storage folder is removed last.
    road.destroy();
    Database::setHttpClient(nullptr);
    GameServices::install({});
    std::filesystem::remove_all(storage);
    bench::printRatio("game-thread CPU of one spin (sign, send, parse, apply; loopback server)",
                      bench::median(oursMs) * 1000.0, bench::median(floorMs) * 1000.0, "us",
                      bench::RatioGoal{10.0});
}
// One iteration is enough: the body does its own repeats, 7 runs of 200 spins, or 1400 spins for
// the game and as many for the floor.
BENCHMARK(BM_SpinCost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
