// Arbitrary reply bodies through the game-server client. An input is one byte naming the command
// (its value modulo the number of commands: "K" is LOAD_LOBBY, "P" LOAD_MACHINE, "Q" PULL_HANDLE)
// followed by the reply body, which goes through that command as it came (the pipeline's checks)
// and, when it is a JSON object, once more correctly signed (the command's reading of it).
// Nothing may crash, throw or trip a sanitizer.
//
// Each input costs the same whatever ran before it: one command, a fresh fake HTTP client (the
// fake keeps every request it saw and looks through them to answer), a log capture emptied
// first, and a local store that keeps its values in memory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Database.h"
#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/JsonNesting.h"
#include "engine/animation/Juggler.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/MemoryCredentialStore.h"

namespace {

constexpr const char* RECEIVING_SALT = "mwz4hpqrtsa";

class Harness {
public:
    Harness() {
        GameServices::install({
            .clock = clock_,
            .juggler = juggler_,
            .settings = std::make_shared<engine::Settings>(engine::Settings::fromJson({
                {"API_PRODUCTION_ENDPOINT", "http://127.0.0.1:8787/api/"},
                {"SENDING_SALT", "qk7vbnt"},
                {"RECEIVING_SALT", RECEIVING_SALT},
            })),
            // No storage folder: the local store keeps the run's values in memory, so no input
            // pays for a file lock or leaves anything for the next.
            .credentials = std::make_shared<engine::MemoryCredentialStore>(),
            .random = [] { return 0.5; },
        });
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [](auto, auto) {}, .notificationClear = [](auto) {}});
        operations_ = {
            [this] { Database::loadLobby(owner_, {}, touch<LobbyResult>(), onError()); },
            [this] { Database::loadLobbyFirstTimePlayer(owner_, {}, touch<LobbyResult>(), onError()); },
            [this] { Database::fetchAccount(owner_, "token", touch<AccountResult>(), onError()); },
            [this] { Database::linkFacebookAccount(owner_, "token", touch<AccountResult>(), onError()); },
            [this] {
                Database::submitNameAndFetchAccount(owner_, "Ann", "token", touch<AccountResult>(),
                                                    onError());
            },
            [this] { Database::loadMachineInfo(owner_, 3, touch<MachineResult>(), onError()); },
            [this] {
                Database::pullHandle(owner_, 3, 9, 25, "MULTIPLIER_X2", touch<SpinResult>(), onError());
            },
            [this] { Database::refreshLeaderboard(owner_, 8, touch<LeaderboardResult>(), onError()); },
            [this] {
                Database::fetchProductIdentifiersForPowerup(
                    owner_, "MULTIPLIER_X3", touch<std::vector<ProductInformation>>(), onError());
            },
            [this] {
                Database::fetchProductIdentifiersForCredits(owner_, touch<std::vector<ProductInformation>>(),
                                                            onError());
            },
            [this] { Database::verifyAppleReceipt(owner_, "r", touch<ReceiptResult>(), onError()); },
            [this] {
                Database::verifyGooglePlayReceipt(owner_, "d", "s", touch<ReceiptResult>(), onError());
            },
            [this] {
                Database::verifyAmazonStoreReceipt(owner_, "t", "u", touch<ReceiptResult>(), onError());
            },
            [this] { Database::reloadBalance(owner_, touch<bool>(), onError()); },
            [this] { Database::collectCreditBonus(owner_, touch<CreditBonusResult>(), onError()); },
            [this] { Database::collectCreditBonusLimited(owner_, touch<CreditBonusResult>(), onError()); },
            [this] { Database::collectRateReward(owner_, touch<bool, std::int64_t>(), onError()); },
            [this] { Database::collectTournamentReward(owner_, 8, touch<std::int64_t>(), onError()); },
            [this] {
                Database::submitMinigameResults(owner_, 1, 3, MinigameRewards{}, touch<bool, std::int64_t>(),
                                                onError());
            },
            [this] {
                Database::submitDailyBonusResults(owner_, 1, MinigameRewards{},
                                                  touch<bool, std::int64_t, DailyBonusInfo>(), onError());
            },
            [this] { Database::acceptFbCredits(owner_, "r", "s", touch<bool>(), onError()); },
            [this] {
                Database::fbAppRequestSent(owner_, "r", {"1", "2"}, 301, touch<bool>(), onError());
            },
            [this] { Database::loadRecentlyInvitedFriends(owner_, touch<nlohmann::json>(), onError()); },
            [this] { Database::refreshFacebookAccessToken(owner_, touch<bool>(), onError()); },
            [this] { Database::adminCheckMachineAssets(owner_, 3, touch<MachineAssetsResult>(), onError()); },
        };
    }

    std::size_t commandCount() const { return operations_.size(); }

    void feed(std::size_t command, const std::string& body) {
        engine::FakeHttpClient http;
        Database::setHttpClient(&http);
        operations_.at(command)();
        http.respondNext(body);
        // Past the minimum spin time, so a held spin completion runs too.
        clock_->advance(1.0);
        juggler_->advanceTime(1.0);
        Database::setHttpClient(nullptr);
    }

    // The body with its correct `hash`, when it is a JSON object shallow enough to sign.
    static std::optional<std::string> signedVersion(const std::string& body) {
        if (JsonNesting::deepest(body) > 32) {
            return std::nullopt;
        }
        auto reply = nlohmann::json::parse(body, nullptr, false);
        if (!reply.is_object()) {
            return std::nullopt;
        }
        reply.erase("hash");
        ProtocolSignature::TextFields fields;
        for (const auto& [key, value] : reply.items()) {
            fields.emplace_back(key, ProtocolText::of(value));
        }
        reply["hash"] = ProtocolSignature::sign(std::move(fields), RECEIVING_SALT);
        return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

private:
    // A completion that looks at what it got, so a reader's result is really built.
    template <typename... Values>
    Database::Completion<Values...> touch() {
        return [](Values... values) { (static_cast<void>(sizeof(values)), ...); };
    }
    Database::ErrorHandler onError() {
        return [](const DatabaseError& error) { static_cast<void>(error.message.size()); };
    }

    std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::Juggler> juggler_ = std::make_shared<engine::Juggler>();
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    std::vector<std::function<void()>> operations_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;
    static Harness harness;
    quiet.clear();
    if (size == 0) {
        return 0;
    }
    const std::size_t command = data[0] % harness.commandCount();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    harness.feed(command, body);
    if (const auto signedBody = Harness::signedVersion(body)) {
        harness.feed(command, *signedBody);
    }
    return 0;
}
