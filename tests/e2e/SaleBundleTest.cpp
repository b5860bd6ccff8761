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

constexpr std::int64_t kBundleCredits = 80000;

// A fresh account's lobby brings the server's bundle sale: after the daily bonus the sale screen
// pops up with its countdown, saving and the store's price; bought, the server credits it and the
// result flies the credits into the bar.
TEST(SaleBundleTest, TheLobbysSaleShowsAfterTheDailyBonusAndItsPurchaseReachesTheServer) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const ReturningPlayer player = ReturningPlayer::create(server, folder, "Shopper");
    const fs::path saleShot = folder / "sale.png";
    const fs::path boughtShot = folder / "bought.png";
    const int exitCode = game_run::runScript(
        server, folder,
        "wait 3\n" + daily_bonus_script::playAndClose() + "wait 0.5\nscreenshot " + saleShot.string() + "\n" +
            sale_script::kBuyTap + "wait 1.5\nscreenshot " + boughtShot.string() + "\nwait 2\nquit\n");
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    const auto saleAt = log.find("bundle for sale");
    const auto buyingAt = log.find("buying com.vantorra.tower.bundle.sale");
    ASSERT_NE(saleAt, std::string::npos) << log;
    ASSERT_NE(buyingAt, std::string::npos) << "the sale screen's button was there to tap\n" << log;
    EXPECT_NE(log.find("sending VERIFY_GOOGLE_PLAY_RECEIPT", buyingAt), std::string::npos) << log;
    EXPECT_GE(server.storedBalance({player.uid, player.secret}), kBundleCredits);
    EXPECT_GT(game_run::sampledColours(saleShot), 8u);
    EXPECT_GT(game_run::sampledColours(boughtShot), 8u);
    fs::remove_all(folder);
}

}  // namespace
