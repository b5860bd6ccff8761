#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "DailyBonusScript.h"
#include "DevServer.h"
#include "GameRun.h"
#include "ReturningPlayer.h"
#include "SaleScript.h"

namespace {

namespace fs = std::filesystem;

// Where the lobby's pieces stand in the e2e window (a stage of 568 by 320 points).
constexpr const char* kCollectTap = "tap 108 291\n";     // the bar's collect button
constexpr const char* kBonusChestTap = "tap 196 266\n";  // the limited bonus's chest, right of the bar
constexpr const char* kCollectCloseTap = "tap 284 260\n";
constexpr const char* kRetryTap = "tap 284 216\n";
// In a machine: the bar's collect button at the top, and the collect dialog's Close, which stands
// 110 left of the middle there.
constexpr const char* kMachineCollectTap = "tap 302 23\n";
constexpr const char* kMachineCollectCloseTap = "tap 174 260\n";
// The server's interval between two timed bonuses. Both clocks pass it at once: the server's by
// its control, the client's because the machine's load reply brings the server's remaining time.
constexpr const char* kTimedBonusDue = "control advance-time seconds=600\n";
// Every slice of the day's wheel pays this, so the run knows its balances in advance.
constexpr std::int64_t kWheelPrize = 500;
// The development server's figures for a returning player's first day.
constexpr std::int64_t kDayBonus = 200;
constexpr std::int64_t kTimedBonus = 550;
constexpr std::int64_t kLimitedBonus = 2500;

struct DailyRun {
    fs::path folder = game_run::makeTemporaryFolder();
    DevServer server{folder};
    ReturningPlayer player = ReturningPlayer::create(server, folder, "Daily Dan");
    std::int64_t startBalance = server.storedBalance({player.uid, player.secret});

    DailyRun() {
        server.control("daily-prize", {{"type", "CREDITS"}, {"amount", std::to_string(kWheelPrize)}});
    }
    ~DailyRun() { fs::remove_all(folder); }

    std::string shot(const std::string& name) const {
        return "screenshot " + (folder / name).string() + "\n";
    }
    std::int64_t storedBalance() const { return server.storedBalance({player.uid, player.secret}); }
    static std::string expectBalance(std::int64_t balance) {
        return "expect-balance " + std::to_string(balance) + "\n";
    }
    std::string log() const { return game_run::readFile(folder / "game.log"); }
};

std::size_t occurrences(const std::string& log, const std::string& line) {
    std::size_t count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

// A returning player's lobby offers the daily spin before anything else; its prize and the day
// bonus reach the bar, then the bar's collect dialog and the bonus chest bring theirs, and, once
// the next timed bonus is due, the bar's collect inside a machine; the balance shown is the
// server's after each step.
TEST(DailyBonusTest, TheDailySpinTheTimedBonusesAndTheBonusChestEachPayOnceAndTheBalancesAgree) {
    const DailyRun run;
    const std::int64_t afterDaily = run.startBalance + kWheelPrize + kDayBonus;
    const std::int64_t afterCollect = afterDaily + kTimedBonus;
    const std::int64_t afterLimited = afterCollect + kLimitedBonus;
    const std::int64_t afterMachineCollect = afterLimited + kTimedBonus;
    const std::string script =
        "wait 3\n" + run.shot("daily-offer.png") + daily_bonus_script::kSpinTap + "wait 4\n" +
        run.shot("daily-mid-spin.png") + "wait 14\n" + run.shot("daily-bonuses.png") +
        daily_bonus_script::kCloseTap + "wait 1.5\n" + sale_script::close() +
        DailyRun::expectBalance(afterDaily) + kCollectTap + "wait 2\n" + run.shot("collect.png") +
        kCollectCloseTap + "wait 1\n" + DailyRun::expectBalance(afterCollect) + kBonusChestTap + "wait 2\n" +
        run.shot("limited.png") + kCollectCloseTap + "wait 1\n" + DailyRun::expectBalance(afterLimited) +
        kTimedBonusDue + "tap-machine 1\n" + "wait 8\n" + kMachineCollectTap + "wait 2\n" +
        run.shot("machine-collect.png") + kMachineCollectCloseTap + "wait 1\n" +
        DailyRun::expectBalance(afterMachineCollect) + "quit\n";
    const int exitCode = game_run::runScript(run.server, run.folder, script);
    const std::string log = run.log();
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    EXPECT_EQ(run.storedBalance(), afterMachineCollect);
    EXPECT_EQ(occurrences(log, "sending COLLECT_CREDIT_BONUS\n"), 2u)
        << "once in the lobby, once in the machine";
    for (const char* name : {"daily-offer.png", "daily-mid-spin.png", "daily-bonuses.png", "collect.png",
                             "limited.png", "machine-collect.png"}) {
        EXPECT_GT(game_run::sampledColours(run.folder / name), 8u) << name << " looks blank";
    }
}

// The server pays the spin but the client never reads the answer (a reply failing its
// signature, a connection cut before the reply): Retry sends the same submission and the bonus is
// paid once.
TEST(DailyBonusTest, ARetryAfterALostOrUnreadableReplyPaysTheDailyBonusOnce) {
    for (const char* mode : {"bad_hash", "drop"}) {
        SCOPED_TRACE(mode);
        const DailyRun run;
        run.server.control("fault",
                           {{"target", "SUBMIT_DAILY_SPIN_RESULTS"}, {"mode", mode}, {"times", "1"}});
        const std::int64_t paid = run.startBalance + kWheelPrize + kDayBonus;
        const std::string script = "wait 3\n" + daily_bonus_script::spin() + run.shot("retry.png") +
                                   kRetryTap + "wait 5\n" + daily_bonus_script::kCloseTap + "wait 1.5\n" +
                                   DailyRun::expectBalance(paid) + "quit\n";
        const int exitCode = game_run::runScript(run.server, run.folder, script);
        const std::string log = run.log();
        ASSERT_EQ(exitCode, 0) << log;
        EXPECT_FALSE(game_run::reportsFault(log)) << log;
        EXPECT_EQ(occurrences(log, "sending SUBMIT_DAILY_SPIN_RESULTS"), 2u)
            << "the first submission and its retry";
        EXPECT_EQ(run.storedBalance(), paid);
    }
}

}  // namespace
