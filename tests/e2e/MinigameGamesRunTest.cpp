// The match game, the bonus wheel and the shell game against the development server: machine 1's
// spins are forced, one after the other, to offer types 2, 3, 4 and 7 (a type without a game of its
// own plays the shell game). Each is played by taps on its pieces to its results, closed, and the
// machine spins on; every tally fits its offer, so the server takes each one.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;

// Machine 1's minigame symbol (108) on the first reel's middle row, and nothing else lined up.
constexpr const char* kMinigameGrid = "[102,108,103,104,105,102,103,104,105]";
constexpr int kMatchCards = 10;  // five options
constexpr int kShells = 4;       // four options

std::string shot(const fs::path& folder, const std::string& name) {
    return "screenshot " + (folder / name).string() + "\n";
}

// Cards in order, two at a time, until three misses or the last pair end the game. One round can
// leave it open (three pairs matched, two missed); a second round taps the cards still face down,
// which misses a third time or matches the rest, and its taps after the end are skipped.
std::string playMatch(const fs::path& folder) {
    std::string text;
    for (int round = 0; round < 2; ++round) {
        for (int card = 1; card <= kMatchCards; ++card) {
            text += "tap-on card-" + std::to_string(card) + "\nwait 0.3\n";
            if (round == 0 && card == 4) {
                text += shot(folder, "match-game.png");
            }
        }
    }
    return text;
}

// "Start!", the rewards memorised, then the shells in order until a wrong pick or the last one.
std::string playShells(const fs::path& folder, int type) {
    std::string text =
        "tap-on shell-start\nwait 4.2\n" + shot(folder, "shell-swap-" + std::to_string(type) + ".png");
    for (int shell = 1; shell <= kShells; ++shell) {
        text += "tap-on shell-" + std::to_string(shell) + "\n";
    }
    return text;
}

std::string playWheel(const fs::path& folder) {
    return "tap-on wheel-spin\nwait 3\n" + shot(folder, "wheel-mid-spin.png") + "wait 13\n" +
           shot(folder, "wheel-at-rest.png");
}

std::string script(const fs::path& folder) {
    std::string text = "tap-machine 1\n";
    for (const int type : {2, 3, 4, 7}) {
        text += "control next-spin wheels=" + std::string(kMinigameGrid) +
                " minigame_type=" + std::to_string(type) + "\nspin\nwait 6\n";
        text += type == 2 ? playMatch(folder) : type == 3 ? playWheel(folder) : playShells(folder, type);
        text += "wait 2.5\n" + shot(folder, "results-" + std::to_string(type) + ".png") +
                "tap-on results-close\nwait 1.5\nlog-balance\n";
    }
    return text + "spin\nwait 8\nlog-balance\nquit\n";
}

std::size_t countOf(const std::string& log, const std::string& text) {
    std::size_t count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

TEST(MinigameGamesRunTest, TheMatchGameTheWheelAndTheShellGamePlayToTheirResultsAndTheServerTakesEachTally) {
    const fs::path folder = game_run::makeTemporaryFolder();
    {
        const DevServer server(folder);
        const ReturningPlayer player = ReturningPlayer::create(server, folder, "Game Player");
        server.control("minigames", {{"offered", "0"}});
        const int exitCode = game_run::runScript(server, folder, script(folder));
        const std::string log = game_run::readFile(folder / "game.log");
        ASSERT_EQ(exitCode, 0) << log;
        EXPECT_FALSE(game_run::reportsFault(log)) << log;
        for (const int type : {2, 3, 4, 7}) {
            EXPECT_EQ(countOf(log, "a minigame of type " + std::to_string(type) + " starts"), 1u) << log;
        }
        EXPECT_EQ(countOf(log, "sending SUBMIT_MINIGAME_RESULTS"), 4u) << log;
        EXPECT_EQ(countOf(log, "results not sent"), 0u) << "no tally was refused\n" << log;
        EXPECT_EQ(countOf(log, "did not accept the results"), 0u) << log;
        EXPECT_EQ(countOf(log, "balance shown: "), 5u) << "each results closed on a settled bar\n" << log;
        const std::string last =
            "balance shown: " + std::to_string(server.storedBalance({player.uid, player.secret}));
        EXPECT_EQ(log.rfind("balance shown: "), log.rfind(last))
            << "the last spin ends on the server's balance\n"
            << log;
        for (const char* name :
             {"match-game.png", "wheel-mid-spin.png", "wheel-at-rest.png", "shell-swap-4.png",
              "shell-swap-7.png", "results-2.png", "results-3.png", "results-4.png", "results-7.png"}) {
            EXPECT_GT(game_run::sampledColours(folder / name), 8u) << name << " looks blank";
        }
    }
    fs::remove_all(folder);
}

}  // namespace
