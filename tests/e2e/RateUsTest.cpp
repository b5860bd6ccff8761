#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"
#include "engine/storage/LocalObject.h"

namespace {

namespace fs = std::filesystem;

// Machine 1, no two equal symbols from the left on any line, no scatter, no minigame symbol.
constexpr const char* kLosingGrid = "[101,102,103,104,105,106,101,102,103]";
// At the run's 960 x 540 window (a 569 x 320 stage): the rating offer's "Rate It!" and, in its
// place after the thanks, "Close"; and the bet button, whose tap wraps machine 1's top bet round
// to the lowest, so that the spin's experience brings no new level (which would take the prompt's
// turn).
constexpr const char* kRateItTap = "tap 369 215\n";
constexpr const char* kLowestBetTap = "tap 95 292\n";

std::vector<std::int64_t> shownBalances(const std::string& log) {
    std::vector<std::int64_t> balances;
    const std::regex line("balance shown: ([0-9]+)");
    for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator();
         ++match) {
        balances.push_back(std::stoll((*match)[1].str()));
    }
    return balances;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A player with 79 counted spins makes a losing spin: the 80th brings "Rate us 5 stars!". "Rate
// It!" is credited once by the server, the store page is recorded (a headless run opens no
// browser), and five seconds later the thanks show; "Close" lets the machine spin again.
TEST(RateUsTest, TheEightiethQuietSpinOffersTheRatingWhoseRewardIsCreditedOnceAndThanked) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const fs::path offer = folder / "rate-us.png";
    const fs::path thanks = folder / "thanks.png";
    std::string log;
    int exitCode = 0;
    {
        const DevServer server(folder);
        ReturningPlayer::create(server, folder, "Rater");
        {
            engine::LocalObject review(folder / "storage", "VantorraReview");
            ASSERT_TRUE(review.write("REVIEW_COUNTER1.0.0", std::int64_t{79}).ok()) << review.openError();
        }
        server.control("minigames", {{"offered", "0"}});
        server.control("next-spin", {{"wheels", kLosingGrid}});
        exitCode = game_run::runScript(server, folder,
                                       std::string("tap-machine 1\n"
                                                   "wait 6\n") +
                                           kLowestBetTap +
                                           "spin\n"
                                           "wait 4\n"
                                           "screenshot " +
                                           offer.string() +
                                           "\n"
                                           "log-balance\n" +
                                           kRateItTap +
                                           "wait 5.5\n"
                                           "screenshot " +
                                           thanks.string() +
                                           "\n"
                                           "log-balance\n" +
                                           kRateItTap +
                                           "wait 1\n"
                                           "spin\n"
                                           "wait 4\n"
                                           "expect-state 0\n"
                                           "quit\n");
        log = game_run::readFile(folder / "game.log");
    }
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    EXPECT_EQ(occurrences(log, "sending SUBMIT_RATE_REWARD\n"), 1u) << log;
    EXPECT_EQ(
        occurrences(log, "recorded the link https://apps.vantorra.example/details?id=com.vantorra.tower\n"),
        1u)
        << log;
    const std::vector<std::int64_t> balances = shownBalances(log);
    ASSERT_EQ(balances.size(), 2u) << log;
    // The offer names 250 and the server pays what it names; the bar shows what was paid, once.
    EXPECT_EQ(balances[1], balances[0] + 250) << "the reward reaches the bar once";
    EXPECT_EQ(occurrences(log, "sending PULL_HANDLE\n"), 2u) << "the machine spins again after the close";
    EXPECT_GT(game_run::sampledColours(offer), 8u) << "the offer's screenshot looks blank";
    EXPECT_GT(game_run::sampledColours(thanks), 8u) << "the thanks' screenshot looks blank";
    fs::remove_all(folder);
}

}  // namespace
