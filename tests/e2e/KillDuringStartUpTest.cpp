/*
 * Stores one guest account, then starts the game fifty times on the same folder and kills each
 * start at a later moment. A last scripted run is left to finish, and its log shows whether the
 * game still signs in with that account instead of making a new one. All runs share the server,
 * the storage and the account, so damage from an early kill would carry into the later ones. The
 * closing checks search the storage and the gathered logs for the secret.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "DevServer.h"
#include "GameRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// With the span below, the kills fall 1500 / 50 = 30 ms apart: kill 0 comes without a delay, kill
// 49 after 1470 ms.
constexpr int kKills = 50;
// The kills spread evenly over the first 1.5 s: the loading screen, the first-start set-up with
// its writes of the account, the lobby request and the lobby itself.
constexpr auto kKillSpan = 1500ms;

// What a device that played before holds: the account in the credential store, nothing else.
void storeAccount(const fs::path& storage, const DevServer::Account& account) {
    const fs::path folder = storage / "credentials";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const nlohmann::json credentials = {{"PLAYER_ID", account.uid},
                                        {"PLAYER_SECRET", account.secret},
                                        {"PLAYER_GUEST_ID", account.uid},
                                        {"PLAYER_GUEST_SECRET", account.secret},
                                        {"FBAccessTokenKey", "GUEST"}};
    std::ofstream(folder / "credentials.json") << credentials.dump(2);
    fs::permissions(folder / "credentials.json", fs::perms::owner_read | fs::perms::owner_write);
}

TEST(KillDuringStartUpTest, FiftyKillsLeaveTheAccountUsableAndNoSecretOutsideTheCredentialFile) {
    const fs::path folder = game_run::makeTemporaryFolder();
    const DevServer server(folder);
    const DevServer::Account account = server.createGuest("Killjoy");
    storeAccount(folder / "storage", account);

    std::string everyLog;
    for (int kill = 0; kill < kKills; ++kill) {
        const fs::path log = folder / "killed.log";
        {
            ChildProcess game(game_run::gameArguments(server, folder, {"--headless", "--after", "600"}),
                              log.string());
            // Real time on purpose: the kill must land wherever the program happens to be.
            std::this_thread::sleep_for(kKillSpan * kill / kKills);
            game.sendSignal(SIGKILL);
            // Waits for the process to be gone, so that its log is final when read and the next
            // start has the storage to itself.
            game.wait();
        }
        everyLog += game_run::readFile(log);
    }

    const int exitCode = game_run::runScript(server, folder, "wait 6\nexpect-state 1\nquit\n");
    const std::string log = game_run::readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;
    // The newline is part of the search, so LOAD_LOBBY_NEW_PLAYER can't pass for the plain
    // request.
    EXPECT_NE(log.find("sending LOAD_LOBBY\n"), std::string::npos) << "the account is still there\n" << log;
    EXPECT_EQ(log.find("LOAD_LOBBY_NEW_PLAYER"), std::string::npos) << log;
    EXPECT_NE(log.find("PLAYER_ID: " + account.uid + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("lobby loaded"), std::string::npos) << "the server took the account\n" << log;

    const fs::path credentialFile = folder / "storage" / "credentials" / "credentials.json";
    // With exceptions off, a half-written file parses to a discarded value, which is not an object
    // and fails the assertion below instead of throwing.
    const auto credentials = nlohmann::json::parse(game_run::readFile(credentialFile), nullptr, false);
    ASSERT_TRUE(credentials.is_object());
    EXPECT_EQ(credentials.value("PLAYER_SECRET", ""), account.secret);
    for (const auto& entry : fs::recursive_directory_iterator(folder / "storage")) {
        if (entry.is_regular_file() && entry.path() != credentialFile) {
            EXPECT_EQ(game_run::readFile(entry.path()).find(account.secret), std::string::npos)
                << "the secret is in " << entry.path();
        }
    }
    EXPECT_EQ((everyLog + log).find(account.secret), std::string::npos) << "a log holds the secret";
    fs::remove_all(folder);
}

}  // namespace
