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

// Taps on the e2e window's stage (568 by 320 points).
constexpr const char* kConnectTap = "tap 65 108\n";        // the lobby's social log-in button
constexpr const char* kBarButtonTap = "tap 108 291\n";     // the lobby bar's collect or "+"
constexpr const char* kCollectCloseTap = "tap 283 259\n";  // Close of the collect dialog
constexpr const char* kAskFriendsTap = "tap 284 289\n";    // the credits store's "Ask Friends"

int countOf(const std::string& log, const std::string& text) {
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// A guest links his account to the Graph stand-in's test user from the lobby; the reloaded lobby
// of a social player queues the friend picker as its invitation. It lists the test user's friends
// and invitable people by first name; "Select All & Send" asks them all, and the server records
// the requests. The credits store's "Ask Friends" then opens a second picker, which leaves every
// one of them out.
TEST(FriendPickerTest, AGraphUserAsksAllHisFriendsAndTheNextPickerLeavesThemOut) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    ReturningPlayer::create(server, folder, "Asker");
    const fs::path listed = folder / "picker.png";
    const fs::path nobodyLeft = folder / "picker-again.png";
    const std::string script = "wait 3\n" + daily_bonus_script::playAndClose() + sale_script::close() +
                               kConnectTap + "wait 6\nscreenshot " + listed.string() + "\n" +
                               invite_script::selectAllAndSend() + kBarButtonTap + "wait 4\n" +
                               kCollectCloseTap + "wait 1\n" + kBarButtonTap + "wait 3\n" + kAskFriendsTap +
                               "wait 4\nscreenshot " + nobodyLeft.string() + "\nexpect-state 1\nquit\n";
    const int exitCode = game_run::runScript(server, folder, script);
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_FALSE(game_run::reportsFault(log)) << log;

    // The stand-in's friends of 10000000000000004, by first name.
    EXPECT_NE(log.find("[SocialExtension] logged in as the test user 10000000000000004"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[DialogInviteFriends] the picker lists 8 friends"), std::string::npos) << log;
    EXPECT_NE(log.find("[DialogInviteFriends] asking 8 friends for credits"), std::string::npos) << log;
    EXPECT_EQ(countOf(log, "sending FB_CREDIT_REQUEST_SENT"), 1) << log;
    // The second picker asks the server again and finds all eight asked already.
    EXPECT_EQ(countOf(log, "sending LOAD_FB_REQUEST_EXCLUDE_IDS"), 2) << log;
    EXPECT_NE(
        log.find("[DialogInviteFriends] the picker says: You don't have any friends to send invites to."),
        std::string::npos)
        << log;
    for (const auto& shot : {listed, nobodyLeft}) {
        EXPECT_GT(game_run::sampledColours(shot), 8u) << shot << " looks blank";
    }
    fs::remove_all(folder);
}

}  // namespace
