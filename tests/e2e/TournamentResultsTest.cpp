#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DailyBonusScript.h"
#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"
#include "SaleScript.h"

namespace {

namespace fs = std::filesystem;

// Tournaments of 400 s; both clocks pass an end at once through the server's control.
const std::vector<std::string> kShortTournament = {"--tournament-seconds", "400"};
constexpr const char* kPastTheEnd = "control advance-time seconds=420\n";
// Machine 1 stops on a grid where no line wins: its player ends the tournament with nothing.
constexpr const char* kNoWin = "[101,102,103,104,105,104,101,102,103]";
// Nine masks on machine 2: every line wins, far more than any simulated rival makes.
constexpr const char* kMasks = "[206,206,206,206,206,206,206,206,206]";
// Machine 2's first prize tier.
constexpr std::int64_t kPlatinumPrize = 25000;
// Where the lobby's tournament dialogs stand in the e2e window (a stage of 568 by 320 points).
constexpr const char* kConclusionCloseTap = "tap 284 243\n";
constexpr const char* kFirstRowTap = "tap 341 103\n";
constexpr const char* kPrizeCloseTap = "tap 284 243\n";
constexpr const char* kListCloseTap = "tap 64 298\n";
constexpr const char* kWinsTap = "tap 54 177\n";

struct TournamentRun {
    fs::path folder = game_run::makeTemporaryFolder();
    DevServer server{folder, {}, kShortTournament};
    ReturningPlayer player = ReturningPlayer::create(server, folder, "Medalist");

    TournamentRun() {
        // A random minigame would wait for a player; none is offered here.
        server.control("minigames", {{"offered", "0"}});
    }
    ~TournamentRun() { fs::remove_all(folder); }

    std::string shot(const std::string& name) const {
        return "screenshot " + (folder / (name + ".png")).string() + "\n";
    }
    std::int64_t storedBalance() const { return server.storedBalance({player.uid, player.secret}); }
    std::string log() const { return game_run::readFile(folder / "game.log"); }
};

// The lines appear in the log in this order (others may stand between them).
void expectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    std::size_t from = 0;
    for (const auto& line : lines) {
        const auto at = log.find(line, from);
        ASSERT_NE(at, std::string::npos) << "'" << line << "' after position " << from << "\n" << log;
        from = at + line.size();
    }
}

std::size_t occurrences(const std::string& log, const std::string& line) {
    std::size_t count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

// A spin without a win, the tournament's end and home: its conclusion. Then a big win on another
// machine, its end and home: the list opens by itself, "Claim!" collects the prize with its coins,
// the list comes back with it won and the medal counted, and "Wins" opens it again. The server
// paid the prize once, and the bar shows the server's balance.
TEST(TournamentResultsTest, AnEndWithoutAPrizeThenAPrizeClaimedOnceFromTheList) {
    const TournamentRun run;
    const std::string script =
        "wait 3\n" + daily_bonus_script::playAndClose() + sale_script::close() + "tap-machine 1\nwait 4\n" +
        "control next-spin wheels=" + kNoWin + "\nspin\nwait 5\n" + kPastTheEnd + "tap-on home\nwait 6\n" +
        run.shot("conclusion") + kConclusionCloseTap + "wait 1\n" + "tap-machine 2\nwait 4\n" +
        "control next-spin wheels=" + kMasks + "\nspin\nwait 10\n" + kPastTheEnd + "tap-on home\nwait 6\n" +
        run.shot("list") + "log-balance\n" + kFirstRowTap + "wait 1.2\n" + run.shot("prize") + "wait 3\n" +
        kPrizeCloseTap + "wait 1\n" + run.shot("list-again") + kListCloseTap + "wait 1\n" + kWinsTap +
        "wait 1\n" + run.shot("wins") + "log-balance\nquit\n";
    const int exitCode = game_run::runScript(run.server, run.folder, script);
    const std::string log = run.log();
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    expectInOrder(
        log,
        {"tournament 1 ended without a prize: You were in the BOTTOM",
         "results list: tournament 2 Claim!; tournament 1 Didn't Place; medals 0 0 0 0",
         "balance shown: ", "sending COLLECT_TOURNAMENT_REWARD", "the prize of tournament 2 is collected",
         "results list: tournament 2 You won 25,000 credits; tournament 1 Didn't Place; medals 1 0 0 0",
         "results list: tournament 2 You won 25,000 credits"});
    EXPECT_EQ(occurrences(log, "sending COLLECT_TOURNAMENT_REWARD"), 1u) << "the prize is collected once";
    EXPECT_EQ(occurrences(log, "ended without a prize"), 1u) << "one conclusion, for the first tournament";

    // The bar showed the lobby's balance before the claim and the server's after it, prize included.
    const auto shownBalance = [&log](std::size_t nth) {
        std::size_t at = log.find("balance shown: ");
        for (std::size_t k = 0; k < nth && at != std::string::npos; ++k) {
            at = log.find("balance shown: ", at + 1);
        }
        return at == std::string::npos ? -1 : std::stoll(log.substr(at + 15));
    };
    const std::int64_t before = shownBalance(0);
    const std::int64_t after = shownBalance(1);
    EXPECT_EQ(after, before + kPlatinumPrize);
    EXPECT_EQ(after, run.storedBalance()) << "the shown balance is the server's";
    for (const char* name : {"conclusion", "list", "prize", "list-again", "wins"}) {
        const fs::path picture = run.folder / (std::string(name) + ".png");
        ASSERT_TRUE(fs::exists(picture)) << picture;
        EXPECT_GT(game_run::sampledColours(picture), 40u) << picture;
    }
}

}  // namespace
