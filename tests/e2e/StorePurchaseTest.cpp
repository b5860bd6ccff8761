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

// Taps on the e2e window's stage (568 by 320 points).
constexpr const char* kBarButtonTap = "tap 108 291\n";     // the lobby bar's collect or "+"
constexpr const char* kCollectCloseTap = "tap 283 259\n";  // Close of the collect dialog
constexpr const char* kFirstPackageTap = "tap 192 137\n";  // the smallest credits package
constexpr const char* kMachineBarTap = "tap 302 24\n";     // the play screen bar's "+"
constexpr const char* kSweetTap = "tap 283 245\n";         // "Sweet!" of the result dialog
constexpr std::int64_t kSmallestPackage = 10000;

// A returning player's first visit: the daily bonus and the due timed bonus are taken, so the
// bar's button is the store's "+" from then on. Each run's lobby pops the server's sale up first.
std::string takeTheBonuses() {
    return "wait 3\n" + daily_bonus_script::playAndClose() + sale_script::close() + kBarButtonTap +
           "wait 4\n" + kCollectCloseTap + "wait 1\n";
}

std::string buyTheSmallestPackage(const fs::path& storeShot, const fs::path& successShot) {
    return std::string("wait 3\nscreenshot ") + storeShot.string() + "\n" + kFirstPackageTap +
           "wait 2.2\nscreenshot " + successShot.string() + "\n";
}

int countOf(const std::string& log, const std::string& text) {
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

TEST(StorePurchaseTest, CreditsBoughtInTheLobbyAndOnAMachineRaiseBarAndServerByThePackage) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const ReturningPlayer player = ReturningPlayer::create(server, folder, "Buyer");
    ASSERT_EQ(game_run::runScript(server, folder, takeTheBonuses() + "quit\n"), 0)
        << game_run::readFile(folder / "game.log");
    const std::int64_t before = server.storedBalance({player.uid, player.secret});

    const std::string script =
        std::string("wait 4\n") + sale_script::close() + kBarButtonTap +
        buyTheSmallestPackage(folder / "store.png", folder / "success.png") + "wait 3\nexpect-balance " +
        std::to_string(before + kSmallestPackage) + "\n" + kSweetTap + "wait 1\ntap-machine 1\nwait 4\n" +
        kMachineBarTap + buyTheSmallestPackage(folder / "machine-store.png", folder / "machine-success.png") +
        "wait 3\nexpect-state 0\nquit\n";
    const int exitCode = game_run::runScript(server, folder, script);
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    EXPECT_EQ(countOf(log, "sending LOAD_ITC_CREDIT_PACKAGES"), 2) << log;
    EXPECT_EQ(countOf(log, "sending VERIFY_GOOGLE_PLAY_RECEIPT"), 2) << log;
    EXPECT_EQ(server.storedBalance({player.uid, player.secret}), before + 2 * kSmallestPackage);
    for (const char* shot : {"store.png", "success.png", "machine-store.png", "machine-success.png"}) {
        EXPECT_GT(game_run::sampledColours(folder / shot), 8u) << shot << " looks blank";
    }
    fs::remove_all(folder);
}

// The game quits while the server sits on the receipt; the next start verifies it from the
// journal once the lobby has loaded, and the purchase is paid exactly once.
TEST(StorePurchaseTest, APurchaseWhoseVerificationHungIsCreditedOnceAfterTheNextLobbyLoad) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const ReturningPlayer player = ReturningPlayer::create(server, folder, "Patient");
    server.control("fault", {{"target", "VERIFY_GOOGLE_PLAY_RECEIPT"}, {"mode", "hang"}});
    const std::string buying = takeTheBonuses() + kBarButtonTap +
                               buyTheSmallestPackage(folder / "store.png", folder / "waiting.png") + "quit\n";
    ASSERT_EQ(game_run::runScript(server, folder, buying), 0) << game_run::readFile(folder / "game.log");
    const std::string hungLog = game_run::readFile(folder / "game.log");
    EXPECT_EQ(countOf(hungLog, "sending VERIFY_GOOGLE_PLAY_RECEIPT"), 1) << hungLog;
    EXPECT_FALSE(game_run::reportsFault(hungLog)) << hungLog;
    const std::int64_t unpaid = server.storedBalance({player.uid, player.secret});

    server.control("reset", {});
    ASSERT_EQ(game_run::runScript(server, folder, "wait 6\nexpect-state 1\nquit\n"), 0)
        << game_run::readFile(folder / "game.log");
    const std::string log = game_run::readFile(folder / "game.log");
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    EXPECT_LT(log.find("lobby loaded"), log.find("sending VERIFY_GOOGLE_PLAY_RECEIPT")) << log;
    EXPECT_EQ(server.storedBalance({player.uid, player.secret}), unpaid + kSmallestPackage);
    fs::remove_all(folder);
}

}  // namespace
