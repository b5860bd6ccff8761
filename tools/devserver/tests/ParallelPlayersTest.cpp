#include "DevServerHarness.h"

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace devserver::testing {
namespace {

// The experience a reply's `level_progress` stands for: level L took L × 1000 to pass.
std::int64_t totalExperience(const nlohmann::json& reply) {
    const auto& progress = reply["level_progress"];
    const auto level = progress["level"].get<std::int64_t>();
    return 1000 * level * (level - 1) / 2 + progress["exp"].get<std::int64_t>();
}

TEST(ParallelPlayers, SpinsOfManyPlayersAndDevicesAtOnceKeepEveryBalanceExact) {
    constexpr int kPlayers = 4;
    constexpr int kDevicesPerPlayer = 2;  // two devices of one player spinning at the same time
    constexpr int kSpinsPerDevice = 15;
    constexpr std::int64_t kSpinCost = 9 * 10;
    RunningServer server;
    std::vector<GameClient> players;
    std::vector<std::int64_t> startingBalances;
    for (int i = 0; i < kPlayers; ++i) {
        players.emplace_back(server);
        players.back().createGuest("Parallel " + std::to_string(i));
        startingBalances.push_back(
            players.back().call("LOAD_MACHINE", {{"machine_id", "1"}})["credit_balance"]);
    }

    std::mutex repliesMutex;
    std::map<int, std::vector<nlohmann::json>> replies;  // by player
    std::vector<std::thread> devices;
    for (int player = 0; player < kPlayers; ++player) {
        for (int device = 0; device < kDevicesPerPlayer; ++device) {
            devices.emplace_back([&, player, client = players[static_cast<std::size_t>(player)]] {
                for (int spin = 0; spin < kSpinsPerDevice; ++spin) {
                    auto reply = client.call("PULL_HANDLE", {{"machine_id", "1"},
                                                             {"multiplier_id", "0"},
                                                             {"minigames", "[]"},
                                                             {"lines", "9"},
                                                             {"bet", "10"}});
                    std::lock_guard lock(repliesMutex);
                    replies[player].push_back(std::move(reply));
                }
            });
        }
    }
    for (auto& device : devices) {
        device.join();
    }

    for (int player = 0; player < kPlayers; ++player) {
        auto& own = replies[player];
        ASSERT_EQ(own.size(), static_cast<std::size_t>(kDevicesPerPlayer * kSpinsPerDevice));
        for (const auto& reply : own) {
            ASSERT_EQ(errorCode(reply), 0) << reply.dump();
        }
        // Each spin adds the same experience, so it puts the player's spins in the order they ran;
        // every balance must then follow from the one before, as if the spins had come one by one.
        std::sort(own.begin(), own.end(), [](const auto& left, const auto& right) {
            return totalExperience(left) < totalExperience(right);
        });
        std::int64_t balance = startingBalances[static_cast<std::size_t>(player)];
        std::int64_t experience = totalExperience(own.front()) - kSpinCost;
        for (const auto& reply : own) {
            EXPECT_EQ(totalExperience(reply), experience + kSpinCost);
            experience = totalExperience(reply);
            balance += reply["winnings"].get<std::int64_t>() - kSpinCost + levelUpCredits(reply);
            EXPECT_EQ(reply["credit_balance"], balance) << reply.dump();
        }
        EXPECT_EQ(players[static_cast<std::size_t>(player)].call("LOAD_LOBBY")["credit_balance"], balance);
    }
}

}  // namespace
}  // namespace devserver::testing
