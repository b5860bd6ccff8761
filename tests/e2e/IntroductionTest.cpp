/*
 * Plays a first launch from beginning to end with one timed script, then judges it from the exit
 * code, the game's log and the screenshots. The script checks the game's state while it runs, and
 * a failed step shows up as a non-zero exit code; the log then tells which requests were sent and
 * which choices were made. The steps depend on each other, so a changed wait or tap shifts
 * everything after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevServer.h"
#include "GameRun.h"

namespace {

namespace fs = std::filesystem;

// A new install's first launch: the builder's welcome, the ground floor, the log-in as a guest,
// the name entry, the first floor of machines delivered, then the tower takes touches and a
// machine is played.
TEST(IntroductionTest, ANewPlayerIsWalkedThroughTheIntroductionAndThenPlaysAMachine) {
    // The new folder holds no stored account, which is what makes the game treat this run as a new
    // install. Storing a player in it first would skip the introduction.
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const fs::path speaking = folder / "builder-speaking.png";
    const fs::path delivering = folder / "delivery.png";
    const fs::path logIn = folder / "log-in.png";
    const fs::path naming = folder / "name-entry.png";
    // The waits pace the script against the game's own animations, 26.5 in total. The delivery is
    // caught 7 into the 13 that pass between the last tap on the builder and the first state
    // check. State 1 must hold before the machine is tapped and state 0 after it, so the pair
    // proves that the tap left the tower.
    const int exitCode = game_run::runScript(server, folder,
                                             "wait 3\n"
                                             "screenshot " +
                                                 speaking.string() +
                                                 "\n"
                                                 "tap-builder\n"
                                                 "wait 1\n"
                                                 "tap-builder\n"
                                                 "wait 4\n"
                                                 "screenshot " +
                                                 logIn.string() +
                                                 "\n"
                                                 // "Play as Guest", then "guest" in the confirmation
                                                 "tap 284 239\n"
                                                 "wait 1\n"
                                                 "tap 382 237\n"
                                                 "wait 1\n"
                                                 "type Tess Tester\n"
                                                 "screenshot " +
                                                 naming.string() +
                                                 "\n"
                                                 "key enter\n"
                                                 "wait 1\n"
                                                 "tap-builder\n"
                                                 "wait 7\n"
                                                 "screenshot " +
                                                 delivering.string() +
                                                 "\n"
                                                 "wait 6\n"
                                                 "expect-state 1\n"
                                                 "tap-machine 1\n"
                                                 "wait 2.5\n"
                                                 "expect-state 0\n"
                                                 "quit\n");
    const std::string log = game_run::readFile(folder / "game.log");
    // Checked first and fatally, because the later checks mean little if the script stopped
    // halfway. A failure here also returns before the folder is removed, so its log and
    // screenshots stay on disk.
    ASSERT_EQ(exitCode, 0) << log;
    // The line break is part of the searched text, so a longer request name that merely begins the
    // same way does not match.
    EXPECT_NE(log.find("sending LOAD_LOBBY_NEW_PLAYER\n"), std::string::npos) << log;
    EXPECT_NE(log.find("playing as a guest"), std::string::npos) << log;
    EXPECT_NE(log.find("sending CREATE_PLAYER\n"), std::string::npos) << log;
    EXPECT_NE(log.find("sending RELOAD_BALANCES\n"), std::string::npos) << "the new account's bar\n" << log;
    EXPECT_NE(log.find("machine 1 chosen"), std::string::npos) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    // More than 8 means at least nine different sampled colours, which a blank or single-colour
    // frame cannot reach.
    EXPECT_GT(game_run::sampledColours(speaking), 8u) << "the builder's screenshot looks blank";
    EXPECT_GT(game_run::sampledColours(delivering), 8u) << "the delivery's screenshot looks blank";
    EXPECT_GT(game_run::sampledColours(logIn), 8u) << "the log-in's screenshot looks blank";
    fs::remove_all(folder);
}

}  // namespace
