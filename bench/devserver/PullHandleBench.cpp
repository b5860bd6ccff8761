// Spins per second that the development server answers on loopback, one player per client thread.
#include "engine/net/Url.h"
#include "http/DevServer.h"
#include "protocol/Signature.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using devserver::DevServer;
using devserver::ServerOptions;

// Runs one development server for the whole process on its own thread, with an in-memory database,
// so each run starts without players from the one before.
class BenchServer {
public:
    BenchServer() {
        auto options = ServerOptions::fromArguments({"--port", "0", "--db", ":memory:"},
                                                    VANTORRA_SOURCE_DIR "/config/dev.json",
                                                    VANTORRA_SOURCE_DIR "/tools/devserver/machines.json");
        // The salt is copied out first because the next line moves the options away; clients need
        // the same salt to sign requests the server accepts.
        salt_ = options.requestSalt;
        server_ = std::make_unique<DevServer>(std::move(options));
        // Port 0 asks the system for a free port, so the real number is known only after bind(),
        // which therefore comes before the thread starts.
        port_ = server_->bind();
        thread_ = std::thread([this] { server_->run(); });
    }
    ~BenchServer() {
        server_->stop();
        // Waits for run() to return before server_ is freed; destroying a std::thread that is
        // still joinable would end the process.
        thread_.join();
    }
    int port() const { return port_; }
    const std::string& salt() const { return salt_; }

private:
    std::unique_ptr<DevServer> server_;
    std::string salt_;
    int port_ = 0;
    std::thread thread_;
};

// A function-local static is constructed once even when the eight benchmark threads arrive
// together; the late ones wait for the constructor to finish.
BenchServer& sharedServer() {
    static BenchServer server;
    return server;
}

class SpinningPlayer {
public:
    explicit SpinningPlayer(const BenchServer& server) : server_(server), http_("127.0.0.1", server.port()) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        // Every run of the benchmark makes fresh players, so names never repeat.
        static std::atomic<int> players{0};
        // Sent while uid_ and secret_ are still empty; the reply supplies both for the calls that
        // follow.
        const auto account =
            call("CREATE_PLAYER", {{"name", "Bench " + std::to_string(++players)}, {"oauth_token", "GUEST"}});
        if (!account.contains("uid")) {
            throw std::runtime_error("the bench player was refused: " + account.dump());
        }
        uid_ = account["uid"].get<std::string>();
        secret_ = account["s"].get<std::string>();
        call("LOAD_MACHINE", {{"machine_id", "1"}});
    }

    bool spin() {
        const auto reply = call("PULL_HANDLE", {{"machine_id", "1"},
                                                {"multiplier_id", "0"},
                                                {"minigames", "[1,2,3,4]"},
                                                {"lines", "9"},
                                                {"bet", "10"}});
        if (reply.value("code", 0) == 1003) {
            // Out of credits: a purchase keeps the player spinning.
            static std::atomic<int> orders{0};
            // The counter is static and atomic, so order ids stay distinct across all player
            // threads.
            const std::string receipt =
                R"({"productId":"com.vantorra.tower.credits.400000","orderId":"bench-)" +
                std::to_string(++orders) + "\"}";
            call("VERIFY_GOOGLE_PLAY_RECEIPT", {{"data", receipt}, {"signature", "bench"}});
            // The refused pull and its purchase count as one successful spin, although no wheels
            // came back.
            return true;
        }
        return reply.contains("wheels");
    }

private:
    nlohmann::json call(const std::string& command, const engine::FormFields& own) {
        engine::FormFields fields = {
            {"uid", uid_},           {"fbuid", "0"}, {"s", secret_},           {"app_version", "1.0.0"},
            {"platform", "android"}, {"api", "104"}, {"oauth_token", "GUEST"}, {"command", command}};
        for (const auto& [name, value] : own) {
            // Replacing in place keeps each name once in the form and leaves the field order
            // unchanged.
            const auto same = std::find_if(fields.begin(), fields.end(),
                                           [&](const auto& field) { return field.first == name; });
            if (same != fields.end()) {
                same->second = value;  // a command's own field replaces the common one
            } else {
                fields.emplace_back(name, value);
            }
        }
        fields.emplace_back("random1", "1.5");
        fields.emplace_back("random2", std::to_string(++draws_));
        // The signature covers the fields gathered so far, so hash has to be appended last.
        fields.emplace_back("hash", devserver::requestSignature(fields, server_.salt()));
        const auto reply = http_.Post(("/api/" + command).c_str(), engine::encodeForm(fields),
                                      "application/x-www-form-urlencoded");
        // A failed request gives a null value and an unreadable body a discarded one; neither
        // contains a uid, so the constructor throws for both.
        return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
    }

    const BenchServer& server_;
    httplib::Client http_;
    std::string uid_;
    std::string secret_;
    int draws_ = 0;
};

void PullHandleOnLoopback(benchmark::State& state) {
    SpinningPlayer player(sharedServer());
    std::int64_t failures = 0;
    for (auto _ : state) {
        failures += player.spin() ? 0 : 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
// Each of the eight threads runs the function with its own player and connection. Wall time is
// used because clients spend much of a spin waiting for the reply, which processor time would
// leave out.
BENCHMARK(PullHandleOnLoopback)->Threads(8)->UseRealTime();

}  // namespace
