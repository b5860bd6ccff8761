// A spin's minigame against the development server: machine 1's next spin is forced to stand its
// minigame symbol on the middle row with a chest game on offer; the player opens a chest, reads
// the results, closes them and spins again. The prize is paid once and the machine shows the
// balance the server stored, also when the submission's first reply fails its signature or never
// comes and the player retries.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"

namespace {

namespace fs = std::filesystem;

// Machine 1's minigame symbol (108) on the first reel's middle row, and nothing else lined up.
constexpr const char* kMinigameGrid = "[102,108,103,104,105,102,103,104,105]";

struct Visit {
    int exitCode = 0;
    std::string log;
    std::int64_t storedBalance = 0;
    std::vector<std::string> screenshots;
};

// The slides take 3.7 s from the stop; a chest opens and the tally goes a second later.
std::string script(const fs::path& folder, bool retry) {
    std::string text = "tap-machine 1\nspin\nlog-balance\nwait 6\n";
    text += "screenshot " + (folder / "chest-game.png").string() + "\n";
    text += "tap-on chest-1\nwait 0.6\nscreenshot " + (folder / "chest-opened.png").string() + "\n";
    if (retry) {
        text += "tap-on retry\n";
    }
    text += "wait 1.5\nscreenshot " + (folder / "results.png").string() + "\n";
    text += "tap-on results-close\nwait 1.5\nlog-balance\nspin\nwait 8\nlog-balance\nquit\n";
    return text;
}

Visit play(const std::optional<std::string>& submissionFault) {
    const fs::path folder = game_run::makeTemporaryFolder();
    Visit result;
    {
        const DevServer server(folder);
        const ReturningPlayer player = ReturningPlayer::create(server, folder, "Chest Opener");
        server.control("minigames", {{"offered", "0"}});
        server.control("next-spin", {{"wheels", kMinigameGrid}, {"minigame_type", "1"}});
        if (submissionFault) {
            server.control(
                "fault", {{"target", "SUBMIT_MINIGAME_RESULTS"}, {"mode", *submissionFault}, {"times", "1"}});
        }
        result.exitCode = game_run::runScript(server, folder, script(folder, submissionFault.has_value()));
        result.log = game_run::readFile(folder / "game.log");
        result.storedBalance = server.storedBalance({player.uid, player.secret});
        for (const char* name : {"chest-game.png", "chest-opened.png", "results.png"}) {
            result.screenshots.push_back(game_run::readFile(folder / name).empty() ? "" : name);
            if (!result.screenshots.back().empty()) {
                EXPECT_GT(game_run::sampledColours(folder / name), 20u) << name;
            }
        }
    }
    fs::remove_all(folder);
    return result;
}

// Each "balance shown: N" line of the log, in order.
std::vector<std::int64_t> shownBalances(const std::string& log) {
    std::vector<std::int64_t> balances;
    const std::regex line("balance shown: (-?[0-9]+)");
    for (auto at = std::sregex_iterator(log.begin(), log.end(), line); at != std::sregex_iterator(); ++at) {
        balances.push_back(std::stoll((*at)[1]));
    }
    return balances;
}

// Each tally the game sent, in order.
std::vector<nlohmann::json> sentTallies(const std::string& log) {
    std::vector<nlohmann::json> tallies;
    const std::regex line("sending the tally (\\{[^\\n]*\\}) of minigame");
    for (auto at = std::sregex_iterator(log.begin(), log.end(), line); at != std::sregex_iterator(); ++at) {
        tallies.push_back(nlohmann::json::parse((*at)[1].str()));
    }
    return tallies;
}

void expectPaidOnce(const Visit& run, std::size_t submissions) {
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(game_run::reportsFault(run.log)) << run.log;
    EXPECT_NE(run.log.find("a minigame of type 1 starts"), std::string::npos) << run.log;
    const auto tallies = sentTallies(run.log);
    ASSERT_EQ(tallies.size(), submissions) << run.log;
    for (const auto& tally : tallies) {
        EXPECT_EQ(tally, tallies.front()) << "a retry sends the very same tally";
    }
    const auto balances = shownBalances(run.log);
    ASSERT_EQ(balances.size(), 3u) << run.log;
    const std::int64_t prize = tallies.front().value("CREDITS", std::int64_t{0});
    EXPECT_EQ(balances[1], balances[0] + prize) << "the prize is in the bar once";
    EXPECT_EQ(balances[2], run.storedBalance) << "the next spin ends on the server's balance";
    EXPECT_EQ(std::ranges::count(run.screenshots, std::string()), 0) << "every screenshot was written";
}

TEST(MinigameRunTest, AForcedChestGamePlaysPaysOnceAndTheMachineSpinsAgain) {
    const Visit run = play(std::nullopt);
    expectPaidOnce(run, 1);
}

TEST(MinigameRunTest, AReplyThatFailsItsSignatureIsRetriedWithTheSameTallyAndPaidOnce) {
    const Visit run = play("bad_hash");
    expectPaidOnce(run, 2);
}

TEST(MinigameRunTest, ALostReplyIsRetriedWithTheSameTallyAndPaidOnce) {
    const Visit run = play("drop");
    expectPaidOnce(run, 2);
}

}  // namespace
