#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSpins = 20;
// Nine bells on machine 1: every played line wins.
constexpr const char* kWinningGrid = "[106,106,106,106,106,106,106,106,106]";

std::string playScript(const std::string& finalCheck) {
    std::string script = "tap-machine 1\n";
    for (int spin = 0; spin < kSpins; ++spin) {
        script += "spin\n";
    }
    // The last spin still turns, stops and presents a level-up or a win after its tap.
    script += "wait 8\n" + finalCheck + "expect-state 0\ntap-on home\nwait 3\nexpect-state 1\nquit\n";
    return script;
}

struct Visit {
    int exitCode = 0;
    std::string log;
    std::int64_t storedBalance = 0;
};

// A returning player on a fresh server enters machine 1, spins 20 times (the first one forced to
// win and to level up), goes home and lands in the lobby. The server's game is seeded, so two fresh servers
// that hear the same visit end on the same balance.
Visit visit(const std::string& finalCheck) {
    const fs::path folder = game_run::makeTemporaryFolder();
    Visit result;
    {
        const DevServer server(folder);
        const ReturningPlayer player = ReturningPlayer::create(server, folder, "Spinner");
        // Minigames have their own runs; here a random one would wait for a player.
        server.control("minigames", {{"offered", "0"}});
        // The first spin also brings a level-up, whose dialog holds the machine until it closes.
        server.control("next-spin", {{"wheels", kWinningGrid}, {"experience", "100000"}});
        result.exitCode = game_run::runScript(server, folder, playScript(finalCheck));
        result.log = game_run::readFile(folder / "game.log");
        result.storedBalance = server.storedBalance({player.uid, player.secret});
    }
    fs::remove_all(folder);
    return result;
}

TEST(PlayMachineTest, TwentySpinsFromTheLobbyShowAWinAndEndOnTheServersBalance) {
    const Visit first = visit("");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_FALSE(game_run::reportsFault(first.log)) << first.log;
    EXPECT_NE(first.log.find("winning line 1 shown"), std::string::npos) << "the forced win shows its lines";
    EXPECT_NE(first.log.find("[SpinRoad] level "), std::string::npos) << "the forced level-up is presented";
    EXPECT_NE(first.log.find("the level-up dialog holds the machine; closing it"), std::string::npos)
        << "a new account's level-up shows and is closed";
    std::size_t spins = 0;
    for (auto at = first.log.find("sending PULL_HANDLE"); at != std::string::npos;
         at = first.log.find("sending PULL_HANDLE", at + 1)) {
        ++spins;
    }
    EXPECT_EQ(spins, static_cast<std::size_t>(kSpins));

    // The same visit again, now checking the balance the machine shows after its last spin.
    const Visit second = visit("expect-balance " + std::to_string(first.storedBalance) + "\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(second.storedBalance, first.storedBalance) << "the seeded server played the same game";
}

}  // namespace
