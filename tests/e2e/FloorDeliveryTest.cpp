#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;

// A returning player whose stars reach the next floor's requirement between two visits: the
// second visit delivers floor 2 on the crane, and only that visit.
TEST(FloorDeliveryTest, AReturningPlayerWhoseStarsUnlockAFloorSeesItDeliveredOnce) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const ReturningPlayer player = ReturningPlayer::create(server, folder, "Climber");
    // The first visit stores floor 1 as the top floor this device has seen.
    ASSERT_EQ(game_run::runScript(server, folder, "wait 3\nexpect-state 1\nquit\n"), 0)
        << game_run::readFile(folder / "game.log");
    // One star (the credit target) on each machine of floor 1: the 3 that floor 2 asks for.
    for (const char* machine : {"1", "2", "3"}) {
        server.control("credits-won",
                       {{"player", player.uid}, {"machine", machine}, {"amount", "100000000"}});
    }
    const fs::path delivering = folder / "delivery.png";
    const int exitCode = game_run::runScript(
        server, folder, "wait 11\nscreenshot " + delivering.string() + "\nwait 9\nexpect-state 1\nquit\n");
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_NE(log.find("floor 2 delivered"), std::string::npos) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    EXPECT_GT(game_run::sampledColours(delivering), 8u) << "the delivery's screenshot looks blank";

    ASSERT_EQ(game_run::runScript(server, folder, "wait 20\nquit\n"), 0);
    EXPECT_EQ(game_run::readFile(folder / "game.log").find("delivered"), std::string::npos)
        << "the next visit has seen floor 2 already";
    fs::remove_all(folder);
}

}  // namespace
