#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "GameRun.h"

namespace {

namespace fs = std::filesystem;

// The introduction up to the log-in dialog, then the social button: the Graph stand-in's test
// user (config/dev.json) has no account on a fresh server, so the name entry follows.
std::string socialFirstRunScript(const fs::path& logIn, const fs::path& naming) {
    return "wait 3\n"
           "tap-builder\n"
           "wait 1\n"
           "tap-builder\n"
           "wait 4\n"
           "screenshot " +
           logIn.string() +
           "\n"
           // the social log-in button in the dialog's middle
           "tap 284 171\n"
           "wait 2\n"
           "type Sam Social\n"
           "screenshot " +
           naming.string() +
           "\n"
           "key enter\n"
           "wait 1\n"
           "tap-builder\n"
           "wait 13\n"
           "expect-state 1\n"
           "quit\n";
}

// Every file of the storage folder but the credential store's, as the bytes on disk.
std::vector<std::pair<fs::path, std::string>> plainStorageFiles(const fs::path& storage) {
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(storage)) {
        if (entry.is_regular_file() && entry.path().parent_path().filename() != "credentials") {
            files.emplace_back(entry.path(), game_run::readFile(entry.path()));
        }
    }
    return files;
}

// A new device logs in as a Graph test user who has no account yet: the server answers 1007, the
// player names himself, and the account belongs to that social id. The next start on the same
// storage folder is that player, logged in, with no log-in dialog. The token and the secret sit
// in the credential file and nowhere else: not in the plain store, not in any log.
TEST(SocialLogInTest, AGraphUserWithoutAnAccountIsNamedAndTheNextRunComesBackAsHimWithoutALogIn) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const fs::path logIn = folder / "log-in.png";
    const fs::path naming = folder / "name-entry.png";

    ASSERT_EQ(game_run::runScript(server, folder, socialFirstRunScript(logIn, naming)), 0)
        << game_run::readFile(folder / "game.log");
    const std::string firstLog = game_run::readFile(folder / "game.log");
    EXPECT_NE(firstLog.find("sending LOAD_LOBBY_NEW_PLAYER\n"), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("the log-in dialog opens"), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("logged in as the test user 10000000000000004"), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("fetching the account failed with code 1007"), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("sending CREATE_PLAYER\n"), std::string::npos) << firstLog;
    EXPECT_EQ(firstLog.find("playing as a guest"), std::string::npos) << firstLog;
    EXPECT_FALSE(game_run::reportsFault(firstLog)) << firstLog;
    EXPECT_GT(game_run::sampledColours(logIn), 8u) << "the log-in's screenshot looks blank";
    EXPECT_GT(game_run::sampledColours(naming), 8u) << "the name entry's screenshot looks blank";
    fs::rename(folder / "game.log", folder / "first-game.log");

    ASSERT_EQ(game_run::runScript(server, folder, "wait 4\nexpect-state 1\nquit\n"), 0)
        << game_run::readFile(folder / "game.log");
    const std::string secondLog = game_run::readFile(folder / "game.log");
    EXPECT_NE(secondLog.find("with an earlier log-in"), std::string::npos) << "the session was kept\n"
                                                                           << secondLog;
    EXPECT_NE(secondLog.find("sending LOAD_LOBBY\n"), std::string::npos) << secondLog;
    EXPECT_NE(secondLog.find("lobby loaded"), std::string::npos) << secondLog;
    EXPECT_EQ(secondLog.find("LOAD_LOBBY_NEW_PLAYER"), std::string::npos) << secondLog;
    EXPECT_EQ(secondLog.find("the log-in dialog opens"), std::string::npos) << secondLog;

    const fs::path storage = folder / "storage";
    const auto credentials = nlohmann::json::parse(
        game_run::readFile(storage / "credentials" / "credentials.json"), nullptr, false);
    ASSERT_TRUE(credentials.is_object());
    const std::string token = credentials.value("FBAccessTokenKey", "");
    const std::string secret = credentials.value("PLAYER_SECRET", "");
    ASSERT_GE(token.size(), 16u) << "the social token is in the credential file";
    EXPECT_EQ(credentials.value("SOCIAL_SESSION_TOKEN", ""), token);
    ASSERT_GE(secret.size(), 16u) << "the account's secret is in the credential file";
    std::vector<std::pair<fs::path, std::string>> looked = plainStorageFiles(storage);
    ASSERT_FALSE(looked.empty());
    for (const char* log : {"first-game.log", "game.log", "devserver.log"}) {
        looked.emplace_back(folder / log, game_run::readFile(folder / log));
    }
    for (const auto& [file, bytes] : looked) {
        EXPECT_EQ(bytes.find(token), std::string::npos) << file << " holds the social token";
        EXPECT_EQ(bytes.find(secret), std::string::npos) << file << " holds the account's secret";
    }
    fs::remove_all(folder);
}

}  // namespace
