// Spins per second that the development server answers on loopback to 8 clients, one player each,
// held against the floor: the same client loop against a plain cpp-httplib endpoint that returns a
// stored spin reply. Two tournament sizes show whether a spin's cost grows with the field.
#include "engine/net/Url.h"
#include "http/DevServer.h"
#include "protocol/Signature.h"
#include "support/RatioReport.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using devserver::DevServer;
using devserver::ServerOptions;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 8;
constexpr int kRounds = 7;
// Seven rounds of one second against three targets make about 21 seconds of measuring, besides the
// setup.
constexpr auto kRoundLength = std::chrono::milliseconds(1000);
constexpr std::int64_t kSmallField = 100;
constexpr std::int64_t kLargeField = 20'000;
constexpr std::int64_t kPlentyOfCredits = 1'000'000'000'000;

const engine::FormFields kSpin = {
    {"machine_id", "1"}, {"multiplier_id", "0"}, {"minigames", "[1,2,3,4]"}, {"lines", "9"}, {"bet", "10"}};

struct Account {
    std::string uid;
    std::string secret;
};

// A keep-alive connection that sends signed commands the way the game does.
class CommandClient {
public:
    // The account may be empty, as it is for the guest that creates a player; the uid and secret
    // fields then go out blank.
    CommandClient(int port, std::string salt, Account account)
        : http_("127.0.0.1", port), salt_(std::move(salt)), account_(std::move(account)) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
    }

    // The reply body, or empty when the request failed.
    std::string call(const std::string& command, const engine::FormFields& own) {
        engine::FormFields fields = {
            {"uid", account_.uid},   {"fbuid", "0"}, {"s", account_.secret},   {"app_version", "1.0.0"},
            {"platform", "android"}, {"api", "104"}, {"oauth_token", "GUEST"}, {"command", command}};
        // Own fields are appended without looking for duplicates, so a caller must not pass a name
        // from the common list above, or the form would carry it twice.
        fields.insert(fields.end(), own.begin(), own.end());
        fields.emplace_back("random1", "1.5");
        // Counts up with each request of this client, so two otherwise equal spins still differ in
        // their signed fields.
        fields.emplace_back("random2", std::to_string(++draws_));
        // Signs everything added so far; a field appended after this line would not be covered by
        // the hash.
        fields.emplace_back("hash", devserver::requestSignature(fields, salt_));
        const auto reply = http_.Post(("/api/" + command).c_str(), engine::encodeForm(fields),
                                      "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? reply->body : std::string();
    }

    bool spin() {
        // With exceptions off, an empty body parses to a discarded value, which is no object, so a
        // failed request counts as a failed spin instead of throwing.
        const auto reply = nlohmann::json::parse(call("PULL_HANDLE", kSpin), nullptr, false);
        return reply.is_object() && reply.contains("wheels");
    }

private:
    httplib::Client http_;
    std::string salt_;
    Account account_;
    int draws_ = 0;
};

// A development server with a tournament of `fieldSize` players on machine 1 and the bench's
// players in it, with credits for every spin of the run.
class LoadedDevServer {
public:
    // The order matters: the port is known after bind(), and the server thread must be running
    // before createPlayer() sends its HTTP commands. The tournament of 86,400 seconds, one day, is
    // far longer than the measured rounds.
    explicit LoadedDevServer(std::int64_t fieldSize) {
        auto options = ServerOptions::fromArguments(
            {"--port", "0", "--db", ":memory:", "--tournament-seconds", "86400"},
            VANTORRA_SOURCE_DIR "/config/dev.json", VANTORRA_SOURCE_DIR "/tools/devserver/machines.json");
        salt_ = options.requestSalt;
        server_ = std::make_unique<DevServer>(std::move(options));
        port_ = server_->bind();
        thread_ = std::thread([this] { server_->run(); });
        fillField(fieldSize);
        for (int client = 0; client < kClients; ++client) {
            accounts_.push_back(createPlayer("Bench " + std::to_string(client)));
        }
    }
    ~LoadedDevServer() {
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    const std::string& salt() const { return salt_; }
    const std::vector<Account>& accounts() const { return accounts_; }

private:
    void fillField(std::int64_t fieldSize) {
        // Fills the tournament through the game's own state, which spares 20,000 signed requests
        // for the large field.
        server_->game().withGame([&](devserver::GameContext& game) {
            const std::int64_t now = game.clock.now();
            // Machine 1 is also the one the bench clients load and spin, so their spins meet this
            // crowded tournament.
            const auto tournament = game.tournaments.current(1, now);
            for (std::int64_t i = 0; i < fieldSize; ++i) {
                const auto id = game.players.create("Field " + std::to_string(i), "", now).player.id;
                game.tournaments.addTokens(tournament.id, id, game.random.between(0, 50'000));
            }
        });
    }

    Account createPlayer(const std::string& name) {
        CommandClient guest(port_, salt_, {});
        const auto account =
            nlohmann::json::parse(guest.call("CREATE_PLAYER", {{"name", name}}), nullptr, false);
        if (!account.is_object() || !account.contains("uid")) {
            throw std::runtime_error("the bench player was refused: " + account.dump());
        }
        Account player{account["uid"].get<std::string>(), account["s"].get<std::string>()};
        // The uid travels as text but has to be a decimal number, since std::stoll turns it back
        // into the id that receives the credits.
        server_->game().withGame([&](devserver::GameContext& game) {
            game.players.addCredits(std::stoll(player.uid), kPlentyOfCredits);
        });
        CommandClient(port_, salt_, player).call("LOAD_MACHINE", {{"machine_id", "1"}});
        return player;
    }

    std::unique_ptr<DevServer> server_;
    std::string salt_;
    int port_ = 0;
    std::thread thread_;
    std::vector<Account> accounts_;
};

// The floor: cpp-httplib on its own, answering every command with one stored spin reply.
class FloorServer {
public:
    // The stored reply is set before the thread starts and is not changed afterwards, so handlers
    // can read it from several threads without a lock. The route captures this, so the object must
    // stay where it was built.
    explicit FloorServer(std::string storedReply) : reply_(std::move(storedReply)) {
        server_.set_tcp_nodelay(true);
        server_.Post(R"(/api/([A-Z0-9_]+))", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(reply_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FloorServer() {
        // Stopping first lets listen_after_bind() return; the join then ends the thread before the
        // server and the reply are destroyed.
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    std::string reply_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Spins per second of all clients together over one round; throws when a spin fails.
double spinsPerSecond(int port, const std::string& salt, const std::vector<Account>& accounts) {
    // Clients are built before the clock starts, one per account, and stay alive until every
    // thread is joined, since the threads hold plain pointers to them.
    std::vector<std::unique_ptr<CommandClient>> clients;
    for (const auto& account : accounts) {
        clients.push_back(std::make_unique<CommandClient>(port, salt, account));
    }
    std::atomic<std::int64_t> spins{0};
    std::atomic<std::int64_t> failures{0};
    const auto start = Clock::now();
    // All threads share one deadline, but a spin begun just before it still runs to its end and is
    // counted.
    const auto end = start + kRoundLength;
    std::vector<std::thread> threads;
    for (auto& client : clients) {
        threads.emplace_back([&, player = client.get()] {
            while (Clock::now() < end) {
                (player->spin() ? spins : failures)++;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // One failed spin voids the whole run, so a quick error reply cannot pass for a high rate.
    if (failures > 0) {
        throw std::runtime_error(std::to_string(failures.load()) + " spins failed");
    }
    // Divides by the time that really passed, including the last spins after the deadline: 10,200
    // spins in 1.02 seconds give 10,000 per second.
    return static_cast<double>(spins.load()) / std::chrono::duration<double>(Clock::now() - start).count();
}

std::string figure(std::int64_t fieldSize) {
    return "devserver spins, " + std::to_string(kClients) + " clients, " + std::to_string(fieldSize) +
           " players in the tournament";
}

}  // namespace

int main() {
    try {
        const LoadedDevServer small(kSmallField);
        const LoadedDevServer large(kLargeField);
        // The stored body is a real spin reply from the small server. If that spin failed the body
        // would be empty, each floor spin would fail too, and the first floor round would throw.
        const FloorServer floor(
            CommandClient(small.port(), small.salt(), small.accounts().front()).call("PULL_HANDLE", kSpin));
        // Holds the port to call and the server whose salt and accounts sign the calls. The floor
        // borrows those of the small field, so its clients do the same signing work although its
        // handler ignores the fields. The reference needs that server to outlive the target.
        struct Target {
            int port;
            const LoadedDevServer& players;
            std::vector<double> rates;
        };
        std::vector<Target> targets = {
            {floor.port(), small, {}}, {small.port(), small, {}}, {large.port(), large, {}}};
        // Interleaved rounds, each in a turned order, so a busy moment of the machine lands on all
        // three alike.
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t turn = 0; turn < targets.size(); ++turn) {
                // Round 0 visits targets 0, 1, 2; round 1 visits 1, 2, 0; round 2 visits 2, 0, 1;
                // then the pattern repeats.
                Target& target = targets[(turn + static_cast<std::size_t>(round)) % targets.size()];
                target.rates.push_back(
                    spinsPerSecond(target.port, target.players.salt(), target.players.accounts()));
            }
        }
        // The median keeps a single disturbed round from moving the result. The indexes follow the
        // order of the targets list: floor, small, large.
        const double floorRate = bench::median(targets[0].rates);
        const bench::RatioGoal goal{0.3, bench::Better::Higher};
        bench::printRatio(figure(kSmallField), bench::median(targets[1].rates), floorRate, "spins/s", goal);
        bench::printRatio(figure(kLargeField), bench::median(targets[2].rates), floorRate, "spins/s", goal);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "devserver bench failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
