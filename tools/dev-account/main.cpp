// vantorra-dev-account [--settings FILE] [--set NAME=VALUE]... [--storage DIR] [--name NAME]
//                      [--social USER]
//
// For tests and quick local runs that skip the introduction, this gives a storage folder an account: when
// the folder holds none, it creates a guest on the configured game server with the same signed
// "CREATE_PLAYER" the name entry sends and stores the reply through the game's own model (ids in
// the local store and beside the secret in the credential store, the guest pair, the "GUEST"
// token). With `--social`, the account belongs to that test user of the development server's
// Graph stand-in instead: the tool logs in as the user there and sends the user's token in place
// of "GUEST". A folder that already holds an account is left alone. It reads settings exactly as the
// game does, so `--storage` and the server addresses mean the same to both. It prints the
// player id, never the secret.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Database.h"
#include "PlayerAccount.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Url.h"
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
    std::optional<std::string> socialUser;
};

Request readArguments(int argc, char** argv) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--name" && i + 1 < argc) {
            request.name = argv[++i];
        } else if (argument == "--social" && i + 1 < argc) {
            request.socialUser = argv[++i];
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

// Runs the queue until `answered`, within the reply limit; false when the time ran out.
bool waitFor(engine::MainQueue& queue, const bool& answered) {
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (!answered && std::chrono::steady_clock::now() < end) {
        queue.waitForTask(std::chrono::milliseconds(50));
        queue.drain();
    }
    return answered;
}

// The Graph stand-in's log-in of a test user: its access token, or none.
std::optional<std::string> socialToken(engine::HttpClient& http, engine::MainQueue& queue,
                                       const std::string& user) {
    const auto owner = std::make_shared<char>(0);
    std::optional<std::string> token;
    bool answered = false;
    http.post(
        engine::joinUrl(GameServices::settings().text("GRAPH_ROOT"), "dev/login"), {{"user", user}}, owner,
        [&](std::string body) {
            const auto reply = nlohmann::json::parse(body, nullptr, false);
            if (reply.is_object() && reply.contains("access_token") && reply["access_token"].is_string()) {
                token = reply["access_token"].get<std::string>();
            }
            answered = true;
        },
        [&](const engine::HttpError& error) {
            std::fprintf(stderr, "vantorra-dev-account: the social log-in failed: %s\n",
                         error.message.c_str());
            answered = true;
        });
    if (!waitFor(queue, answered)) {
        std::fprintf(stderr, "vantorra-dev-account: the Graph stand-in did not answer the log-in\n");
    }
    return token;
}

// The name entry's road: the token first (the guest marker or a social one), then the new account.
std::optional<AccountResult> createPlayer(const Request& request) {
    engine::MainQueue queue;
    engine::CurlHttpClient http(queue, "vantorra-dev-account");
    std::string token = "GUEST";
    if (request.socialUser) {
        const auto social = socialToken(http, queue, *request.socialUser);
        if (!social) {
            return std::nullopt;
        }
        token = *social;
    }
    Database::setHttpClient(&http);
    DataStore::write(token, DataStore::FB_ACCESS_TOKEN_KEY);

    const auto owner = std::make_shared<char>(0);
    std::optional<AccountResult> account;
    bool answered = false;
    Database::submitNameAndFetchAccount(
        owner, request.name, token,
        [&](AccountResult created) {
            account = std::move(created);
            answered = true;
        },
        [&](const DatabaseError& error) {
            std::fprintf(stderr, "vantorra-dev-account: CREATE_PLAYER failed with code %d: %s\n",
                         error.errorID, error.message.c_str());
            answered = true;
        });
    if (!waitFor(queue, answered)) {
        std::fprintf(stderr, "vantorra-dev-account: the game server did not answer CREATE_PLAYER\n");
    }
    Database::setHttpClient(nullptr);
    return account;
}

int run(const Request& request) {
    installServices(request);
    UserInfo& user = UserInfo::getInstance();
    if (user.hasPlayerId()) {
        std::printf("account %s is already stored\n", user.playerId()->c_str());
        return 0;
    }
    const std::optional<AccountResult> account = createPlayer(request);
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
