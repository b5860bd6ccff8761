// vantorra-dev-account [--settings FILE] [--set NAME=VALUE]... [--storage DIR] [--name NAME]
//
// For tests and quick local runs that skip the introduction, this gives a storage folder an account: when
// the folder holds none, it creates a guest on the configured game server with the same signed
// "CREATE_PLAYER" the name entry sends and stores the reply through the game's own model (ids in
// the local store and beside the secret in the credential store, the guest pair, the "GUEST"
// token). A folder that already holds an account is left alone. It reads settings exactly as the
// game does, so `--storage` and the server addresses mean the same to both. It prints the
// player id, never the secret.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "PlayerAccount.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/runtime/MainQueue.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/FileSystem.h"

namespace {

constexpr auto kReplyLimit = std::chrono::seconds(20);
constexpr const char* kDefaultName = "Returning Player";

struct Request {
    std::vector<std::string> settingArguments;
    std::string name = kDefaultName;
};

Request readArguments(int argc, char** argv) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--name" && i + 1 < argc) {
            request.name = argv[++i];
        } else {
            request.settingArguments.push_back(argument);
        }
    }
    return request;
}

void installServices(const Request& request) {
    auto settings = std::make_shared<engine::Settings>(engine::Settings::load(
        request.settingArguments, engine::Settings::defaultFile("vantorra"), "VANTORRA_"));
    const engine::FileSystem files =
        engine::FileSystem::fromSettings(*settings, engine::FileSystem::executablePath(), "vantorra");
    if (const auto status = engine::FileSystem::createFolders(files.storageFolder(), 0700); !status.ok()) {
        throw std::runtime_error("cannot use the storage folder: " + status.error);
    }
    GameServices::install({.settings = settings,
                           .storageFolder = files.storageFolder(),
                           .credentials = std::make_shared<engine::FileCredentialStore>(
                               files.storageFolder() / "credentials")});
}

// The name entry's road for a guest: the guest token first, then the new account.
std::optional<AccountResult> createGuest(const std::string& name) {
    engine::MainQueue queue;
    engine::CurlHttpClient http(queue, "vantorra-dev-account");
    Database::setHttpClient(&http);
    DataStore::write(std::string("GUEST"), DataStore::FB_ACCESS_TOKEN_KEY);

    const auto owner = std::make_shared<char>(0);
    std::optional<AccountResult> account;
    bool answered = false;
    Database::submitNameAndFetchAccount(
        owner, name, "GUEST",
        [&](AccountResult created) {
            account = std::move(created);
            answered = true;
        },
        [&](const DatabaseError& error) {
            std::fprintf(stderr, "vantorra-dev-account: CREATE_PLAYER failed with code %d: %s\n",
                         error.errorID, error.message.c_str());
            answered = true;
        });
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (!answered && std::chrono::steady_clock::now() < end) {
        queue.waitForTask(std::chrono::milliseconds(50));
        queue.drain();
    }
    Database::setHttpClient(nullptr);
    if (!answered) {
        std::fprintf(stderr, "vantorra-dev-account: the game server did not answer CREATE_PLAYER\n");
    }
    return account;
}

int run(const Request& request) {
    installServices(request);
    UserInfo& user = UserInfo::getInstance();
    if (user.hasPlayerId()) {
        std::printf("account %s is already stored\n", user.playerId()->c_str());
        return 0;
    }
    const std::optional<AccountResult> account = createGuest(request.name);
    if (!account) {
        return 1;
    }
    PlayerAccount::store(*account);
    std::printf("stored the new account %s\n", account->playerId.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int result = 1;
    try {
        result = run(readArguments(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantorra-dev-account: %s\n", error.what());
    }
    // The model goes while the services it was read from still stand, as the game's shutdown does.
    UserInfo::resetForTests();
    GameServices::install({});
    return result;
}
