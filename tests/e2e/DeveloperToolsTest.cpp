#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DailyBonusScript.h"
#include "DevServer.h"
#include "GameRun.h"
#include "InviteScript.h"
#include "ReturningPlayer.h"
#include "SaleScript.h"

namespace {

namespace fs = std::filesystem;

// The first developer of config/dev.json; the Graph stand-in knows the id as a test user.
constexpr const char* kDeveloper = "10000000000000001";

// A fresh account's lobby: its daily bonus played and its sale screen closed.
std::string lobbyArrival() {
    return "wait 6\n" + daily_bonus_script::playAndClose() + sale_script::close() + invite_script::close() +
           "expect-state 1\n";
}

// At the e2e window (960 by 540) the stage is 569 points wide; the taps are its points.
std::string developerScript(const fs::path& folder) {
    const auto shot = [&](const char* name) { return "screenshot " + (folder / name).string() + "\n"; };
    return lobbyArrival() + shot("lobby.png") +
           "tap 538 15\n"  // the lobby's "admin"
           "wait 1\n"
           "expect-state 111\n" +
           shot("menu.png") +
           "tap 284 88\n"  // "Check Machine Assets"
           "wait 1\n"
           "expect-state 112\n"
           "tap 454 124\n"  // "Go!" with the field's "2"
           "wait 6\n" +
           shot("assets.png") +
           // Down to the end of the list, where the sounds are, then a tap on the last row.
           "drag 284 240 284 60\n"
           "wait 1\n"
           "drag 284 240 284 60\n"
           "wait 1\n"
           "drag 284 240 284 60\n"
           "wait 2\n" +
           shot("sounds.png") +
           "tap 150 230\n"
           "wait 1\n"
           "tap 284 296\n"  // "Close"
           "wait 1\n"
           "tap 72 25\n"  // back to the menu
           "wait 1\n"
           "expect-state 111\n"
           "tap 284 58\n"  // "Font Test"
           "wait 1\n"
           "expect-state 113\n" +
           shot("fonts.png") +
           "tap 45 29\n"  // "Menu"
           "wait 4\n"
           "expect-state 1\n"
           "quit\n";
}

TEST(DeveloperToolsTest, ADeveloperChecksMachineTwosAssetsAndTheFontsAndReturnsToTheLobby) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    ReturningPlayer::createSocial(server, folder, kDeveloper);

    ASSERT_EQ(game_run::runScript(server, folder, developerScript(folder)), 0)
        << game_run::readFile(folder / "game.log");
    const std::string log = game_run::readFile(folder / "game.log");
    EXPECT_NE(log.find("sending ADMIN_CHECK_MACHINE_ASSETS\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Asset list failed"), std::string::npos) << log;
    EXPECT_NE(log.find("[CheckMachineListItemSound] playing "), std::string::npos) << "a sound row played\n"
                                                                                   << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;
    for (const char* shot : {"lobby.png", "menu.png", "assets.png", "sounds.png", "fonts.png"}) {
        EXPECT_GT(game_run::sampledColours(folder / shot), 8u) << shot << " looks blank";
    }
    fs::remove_all(folder);
}

TEST(DeveloperToolsTest, APlayerOffTheListHasNoAdminButtonAndCannotOpenTheMenu) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    ReturningPlayer::create(server, folder);

    const std::string script = lobbyArrival() + "screenshot " + (folder / "lobby.png").string() +
                               "\n"
                               "tap 538 15\n"  // where a developer's "admin" would be
                               "wait 1\n"
                               "expect-state 1\n"
                               "quit\n";
    ASSERT_EQ(game_run::runScript(server, folder, script), 0) << game_run::readFile(folder / "game.log");
    EXPECT_GT(game_run::sampledColours(folder / "lobby.png"), 8u);
    fs::remove_all(folder);
}

}  // namespace
