#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"
#include "GameRun.h"

namespace {

namespace fs = std::filesystem;
using game_run::readFile;

TEST(GameBootTest, ANewPlayerReachesTheLobbyWithRealServerData) {
    const fs::path folder = game_run::makeTemporaryFolder();
    DevServer server(folder);
    const fs::path screenshot = folder / "lobby.png";
    const int exitCode = game_run::runScript(server, folder,
                                             "wait 6\n"
                                             "expect-state 1\n"
                                             "screenshot " +
                                                 screenshot.string() + "\nquit\n");
    const std::string log = readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;

    // The server only answers a request whose signature it checked; the lobby saying it loaded
    // means the new player's first request went through signed as the server expects.
    EXPECT_NE(log.find("[LobbyState] lobby loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("lobby load failed"), std::string::npos) << log;

    EXPECT_GT(game_run::sampledColours(screenshot), 8u) << "the lobby screenshot looks blank";
    fs::remove_all(folder);
}

}  // namespace
