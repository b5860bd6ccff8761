#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;

// The harness itself: the game finds the stored account and the server takes it, and a second
// run of the tool on the same folder keeps that account instead of making another.
TEST(ReturningPlayerTest, TheGameStartsAsTheStoredPlayerAndTheServerKnowsHim) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const ReturningPlayer player = ReturningPlayer::create(server, folder, "Harness");
    ASSERT_FALSE(player.uid.empty());
    EXPECT_THROW(ReturningPlayer::create(server, folder), std::runtime_error)
        << "a folder with an account gets no second one";

    const int exitCode = game_run::runScript(server, folder, "wait 4\nexpect-state 1\nquit\n");
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_NE(log.find("sending LOAD_LOBBY\n"), std::string::npos) << log;
    EXPECT_NE(log.find("PLAYER_ID: " + player.uid + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("lobby loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find(player.secret), std::string::npos) << "the log holds the secret";
    EXPECT_EQ(game_run::readFile(folder / "dev-account.log").find(player.secret), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace
