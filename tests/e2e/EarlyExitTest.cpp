#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One way of leaving the game early. Loaders and the HTTP client work on their own threads
// then; whichever way the game goes, they must be stopped before what they post into.
struct EarlyExit {
    std::string name = {};
    std::vector<std::string> flags = {};          // after the storage, settings and server flags
    std::optional<std::string> script = {};       // written to script.txt and passed with --script
    std::vector<std::string> faults = {};         // armed on the devserver
    std::optional<std::string> signalAfter = {};  // SIGTERM once the log shows this line
    int exitCode = 0;
    std::optional<std::string> logShows = {};         // a line the run must have logged
    std::optional<std::string> returningPlayer = {};  // an account of this name is stored first
};

std::ostream& operator<<(std::ostream& out, const EarlyExit& exit) {
    return out << exit.name;
}

class EarlyExitTest : public testing::TestWithParam<EarlyExit> {};

TEST_P(EarlyExitTest, EndsWithItsExitCodeAndNoFault) {
    const EarlyExit& exit = GetParam();
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder, exit.faults);
    if (exit.returningPlayer) {
        ReturningPlayer::create(server, folder, *exit.returningPlayer);
    }
    std::vector<std::string> flags = exit.flags;
    if (exit.script) {
        std::ofstream(folder / "script.txt") << *exit.script;
        flags.insert(flags.end(), {"--script", (folder / "script.txt").string()});
    }
    const fs::path logFile = folder / "game.log";
    ChildProcess game(game_run::gameArguments(server, folder, flags), logFile.string());
    if (exit.signalAfter) {
        ASSERT_TRUE(game_run::waitForText(logFile, *exit.signalAfter, 60s)) << game_run::readFile(logFile);
        game.sendSignal(SIGTERM);
    }
    const int code = game.wait();
    const std::string log = game_run::readFile(logFile);
    EXPECT_EQ(code, exit.exitCode) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    if (exit.logShows) {
        EXPECT_NE(log.find(*exit.logShows), std::string::npos) << log;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEarlyMoment, EarlyExitTest,
    testing::Values(
        // The packaged set starts loading before the first frame, so each of these leaves mid-queue.
        EarlyExit{.name = "QuitAsTheFirstStep", .script = "quit\n"},
        EarlyExit{.name = "NoTimeAtAll", .flags = {"--headless", "--after", "0"}},
        EarlyExit{.name = "AScreenshotOfTheFirstFrame", .flags = {"--headless", "--screenshot", "/dev/null"}},
        EarlyExit{.name = "SigtermWhileThePackagedSetLoads",
                  .flags = {"--headless", "--after", "600"},
                  .signalAfter = "CONTENT SCALE FACTOR"},
        // The lobby request hangs on the server: leaving while it is on the wire.
        EarlyExit{.name = "SigtermWhileTheLobbyRequestIsOnTheWire",
                  .flags = {"--headless", "--after", "600"},
                  .faults = {"*:hang"},
                  .signalAfter = "sending LOAD_LOBBY_NEW_PLAYER"},
        EarlyExit{.name = "QuitInTheLobby", .script = "wait 3\nexpect-state 1\nquit\n"},
        // A game the server no longer serves: "Ok" on the error, then "Quit" on the out-of-date
        // message (both buttons sit at the same spot) ends the run long before the last wait.
        EarlyExit{.name = "QuitFromTheOutOfDateMessage",
                  .script = "wait 3\ntap 283 216\nwait 1\ntap 283 216\nwait 600\n",
                  .faults = {"LOAD_LOBBY_NEW_PLAYER:error:1013"},
                  .logShows = "[Game] quit"},
        // Errors found before or after the window opens end the run with 1, cleanly.
        EarlyExit{.name = "AMissingScript", .flags = {"--script", "/nonexistent/script.txt"}, .exitCode = 1},
        EarlyExit{.name = "AScriptThatCannotBeRead", .script = "fly to the moon\n", .exitCode = 1},
        EarlyExit{.name = "AFailedExpectation", .script = "expect-state 0\n", .exitCode = 1},
        // The daily bonus covers the tower a moment after it takes touches: the tap would be the
        // dialog's, so the step waits for an uncovered machine and fails without one.
        EarlyExit{.name = "AMachineUnderTheDailyBonus",
                  .script = "wait 4\ntap-machine 1\nquit\n",
                  .exitCode = 1,
                  .logShows = "tap-machine: the lobby showed no uncovered machine 1",
                  .returningPlayer = "Covered"},
        EarlyExit{.name = "MissingSettings",
                  .flags = {"--headless", "--after", "0", "--settings", "/nonexistent/settings.json"},
                  .exitCode = 1},
        EarlyExit{.name = "AnEmptySalt",
                  .flags = {"--headless", "--after", "0", "--set", "SENDING_SALT="},
                  .exitCode = 1}),
    [](const testing::TestParamInfo<EarlyExit>& info) { return info.param.name; });

}  // namespace
