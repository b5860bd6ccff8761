/*
 * Plays one scripted visit from start-up through the lobby's dialogs to machine 1, then judges it
 * by the exit code, the log and two screenshots. The server and the stored account must be there
 * before the game starts, because the game signs in from the same folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DailyBonusScript.h"
#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"
#include "SaleScript.h"

namespace {

namespace fs = std::filesystem;

// A returning player opens the game, takes his daily bonus, closes the sale, sees his tower from the server's
// floors with the heads-up display, picks the first machine and lands in its play state.
TEST(LobbyHandOffTest, AReturningPlayerPicksAMachineOnHisTowerAndPlaysIt) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    ReturningPlayer::create(server, folder, "Climber");
    const fs::path lobbyShot = folder / "lobby.png";
    const fs::path handOffShot = folder / "hand-off.png";
    // The lobby's picture is taken after both dialogs are closed and before the tap. The second
    // picture comes one second after the tap and the state is checked a further second later, so
    // the hand-off has about two seconds to reach state 0.
    const int exitCode = game_run::runScript(server, folder,
                                             "wait 3\n"
                                             "expect-state 1\n" +
                                                 daily_bonus_script::playAndClose() + sale_script::close() +
                                                 "screenshot " + lobbyShot.string() + "\n" +
                                                 "tap-machine 1\n"
                                                 "wait 1\n"
                                                 "screenshot " +
                                                 handOffShot.string() + "\n" +
                                                 "wait 1\n"
                                                 "expect-state 0\n"
                                                 "quit\n");
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_NE(log.find("sending LOAD_LOBBY\n"), std::string::npos) << log;
    EXPECT_NE(log.find("machine 1 chosen"), std::string::npos) << log;
    EXPECT_NE(log.find("sending LOAD_MACHINE"), std::string::npos) << "the play state took the machine\n"
                                                                   << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    // The count must exceed 8, so 9 colours is the least that passes and a picture of one flat
    // colour fails.
    EXPECT_GT(game_run::sampledColours(lobbyShot), 8u) << "the lobby screenshot looks blank";
    EXPECT_GT(game_run::sampledColours(handOffShot), 8u) << "the hand-off screenshot looks blank";
    fs::remove_all(folder);
}

}  // namespace
