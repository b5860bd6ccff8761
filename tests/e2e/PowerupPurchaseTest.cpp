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
constexpr const char* kPowerupsTap = "tap 313 290\n";      // "Powerups" beside the spin button
constexpr const char* kX3ButtonTap = "tap 235 238\n";      // the x3 item's "Get", later its "Use"
constexpr const char* kFirstPackageTap = "tap 192 137\n";  // the smallest x3 package
constexpr const char* kSweetTap = "tap 283 245\n";         // "Sweet!" of the result
constexpr int kX3 = 2;                                     // the server's id of the x3 powerup
constexpr std::int64_t kSmallestPackage = 5;

int countOf(const std::string& log, const std::string& text) {
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// In a machine: "Powerups", "Get" on x3, its store inside the selection, buy, "Success", the
// bought item grows and reads "Use"; "Use" flies the badge onto the spin button, and the next
// spin goes with the x3 powerup, which the server takes from the bought stock.
TEST(PowerupPurchaseTest, X3BoughtInsideTheSelectionIsUsedOnTheNextSpin) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const ReturningPlayer player = ReturningPlayer::create(server, folder, "Multiplier");
    server.control("minigames", {{"offered", "0"}});  // a minigame would wait for a player
    const auto shot = [&](const char* name) { return "screenshot " + (folder / name).string() + "\n"; };
    const std::string script =
        "wait 3\n" + daily_bonus_script::playAndClose() + sale_script::close() + "tap-machine 1\nwait 5\n" +
        kPowerupsTap + "wait 1\n" + shot("selection.png") + kX3ButtonTap + "wait 2\n" + shot("store.png") +
        kFirstPackageTap + "wait 2.5\n" + shot("success.png") + kSweetTap + "wait 1.3\n" + shot("grown.png") +
        "wait 1\n" + kX3ButtonTap + "wait 1\n" + shot("landed.png") + "spin\nwait 4\n" +
        // The first spin of the account levels it up; its credits roll in.
        "tap-on level-up-close\nwait 3\nlog-balance\nquit\n";
    const int exitCode = game_run::runScript(server, folder, script);
    const std::string log = game_run::readFile(folder / "game.log");
    const std::string serverLog = game_run::readFile(folder / "devserver.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;

    const auto buyingAt = log.find("buying com.vantorra.tower.x3.5");
    ASSERT_NE(buyingAt, std::string::npos) << "the x3 store showed its packages\n" << log;
    EXPECT_EQ(countOf(log, "sending LOAD_ITC_MULTIPLIER_PACKAGES"), 1) << log;
    EXPECT_NE(log.find("sending VERIFY_GOOGLE_PLAY_RECEIPT", buyingAt), std::string::npos) << log;
    EXPECT_EQ(countOf(serverLog, "PULL_HANDLE machine 1 multiplier_id 2"), 1) << serverLog;
    EXPECT_EQ(countOf(serverLog, "PULL_HANDLE"), 1) << serverLog;
    EXPECT_EQ(server.storedPowerups({player.uid, player.secret}, kX3), kSmallestPackage - 1);
    EXPECT_NE(log.find("balance shown: " + std::to_string(server.storedBalance({player.uid, player.secret}))),
              std::string::npos)
        << log;
    for (const char* name : {"selection.png", "store.png", "success.png", "grown.png", "landed.png"}) {
        EXPECT_GT(game_run::sampledColours(folder / name), 8u) << name << " looks blank";
    }
    fs::remove_all(folder);
}

}  // namespace
