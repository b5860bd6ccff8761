#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "DailyBonusInfo.h"
#include "DatabaseError.h"
#include "InAppPurchaseManager/ProductInformation.h"
#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/TournamentResultInfo.h"
#include "LimitedBonusInfo.h"
#include "MinigameInfo.h"
#include "MinigameRewards.h"
#include "RequestForm.h"
#include "Tower/FloorInfo.h"
#include "WinningBetData.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class HttpClient;
}  // namespace engine

// One leaderboard quadruple per tier, tier 1 first, each value as the server sent it.
using TierValues = std::array<nlohmann::json, 4>;

struct LobbyResult {
    std::vector<FloorInfo> floors;
    std::vector<TournamentResultInfo> tournamentResults;
    std::optional<DailyBonusInfo> dailyBonus;
    std::optional<LimitedBonusInfo> limitedBonus;
};

struct AccountResult {
    std::string userName;  // `username`, or `name` for a new player
    std::string playerId;
    std::string facebookUserId;
    std::string playerSecret;
};

struct MachineResult {
    double tournamentId = 0;
    std::int64_t machineId = 0;
    nlohmann::json machineItems;
    std::optional<std::string> skinUrl;
    std::int64_t tournamentSeconds = 0;
    std::array<double, 4> tierPercentages{};
    std::array<double, 4> tierCounts{};
    std::vector<LeaderboardEntryData> leaderboardEntries;
    std::int64_t leaderboardEntryCount = 0;
    TierValues winningTiers;
    std::array<nlohmann::json, 5> machineColors;
    nlohmann::json soundData;
    nlohmann::json objectiveData;
    std::vector<std::int64_t> betAmounts;
};

struct SpinResult {
    std::int64_t tournamentId = 0;
    bool boughtPull = true;
    nlohmann::json wheelLayout;
    std::int64_t winnings = 0;
    std::vector<WinningBetData> winningBets;
    // The balance after the spin; none when the reply carries no number. Not written into the
    // model: the play screen shows it once the reels have stopped.
    std::optional<double> creditBalance;
    TierValues tierCounts;
    std::vector<LeaderboardEntryData> leaderboardEntries;
    std::int64_t leaderboardEntryCount = 0;
    TierValues winningTiers;
    std::int64_t multiplierUsed = 0;
    std::optional<MinigameInfo> minigame;
    std::optional<std::string> adNetwork;
    nlohmann::json objectiveData;
};

struct LeaderboardResult {
    TierValues tierCounts;
    std::vector<LeaderboardEntryData> leaderboardEntries;
    std::int64_t leaderboardEntryCount = 0;
    TierValues winningTiers;
    std::int64_t refreshInterval = 0;  // seconds between refreshes
    std::int64_t tournamentId = 0;
    std::int64_t tournamentSeconds = 0;
};

struct ReceiptResult {
    bool success = false;
    std::string productId;
    std::string productType;
};

struct CreditBonusResult {
    bool creditsGiven = false;
    std::int64_t creditBalance = 0;
    std::int64_t creditAmount = 0;  // the credits just given
};

struct MachineAssetsResult {
    nlohmann::json machineId;
    nlohmann::json items;
    nlohmann::json soundSet;
};

// The game-server client: one static operation per server command, all over the signed
// request of `SendCommand`. Each operation writes what its reply says about the player into
// `UserInfo` as soon as the reply arrives, then hands the records to its completion; a failure
// goes unchanged to the error callback and writes nothing.
//
// Every operation takes the owner of its callbacks first: once the owner is gone the callbacks
// are dropped (the model writes still happen, since the server has already acted). An empty
// token is an owner that is already gone.
//
class Database {
public:
    // Fields that a command adds to the common ones (see RequestForm).
    using Fields = RequestForm::Fields;
    using ReplyHandler = std::function<void(const nlohmann::json& reply)>;
    using ErrorHandler = std::function<void(const DatabaseError& error)>;
    using Owner = engine::OwnerToken;
    template <typename... Values>
    using Completion = std::function<void(Values...)>;

    // The HTTP client every request goes through, set once at start (and by each test). The
    // rest comes from the game services: the clock, the juggler that holds a spin's completion,
    // the settings with the salts and endpoints, the local store and the random source.
    // Replacing the client drops the requests still in flight: their callbacks never run.
    static void setHttpClient(engine::HttpClient* http);

    // Sends one command as a signed form to the server endpoint followed by the command name
    // and, later, calls exactly one of the two handlers once: `onReply` with the parsed reply
    // after every check passed (a reply naming an `ad_network` raises "DISPLAY_AD" first), or
    // `onError`: 101 for a transport failure or an HTTP error status, the JSON reader's code for
    // a body that is not JSON, the server's `code` for a refusal, 1000 for a reply that fails
    // its signature. A request whose reply never comes calls neither.
    static void SendCommand(std::string_view command, const Fields& fields, ReplyHandler onReply,
                            ErrorHandler onError);

    // Lobby, account and play.
    static void loadLobby(Owner owner, const Fields& extraFields, Completion<LobbyResult> onComplete,
                          ErrorHandler onError);
    static void loadLobbyFirstTimePlayer(Owner owner, const Fields& extraFields,
                                         Completion<LobbyResult> onComplete, ErrorHandler onError);
    static void fetchAccount(Owner owner, const std::string& accessToken,
                             Completion<AccountResult> onComplete, ErrorHandler onError);
    static void linkFacebookAccount(Owner owner, const std::string& accessToken,
                                    Completion<AccountResult> onComplete, ErrorHandler onError);
    static void submitNameAndFetchAccount(Owner owner, const std::string& name,
                                          const std::string& accessToken,
                                          Completion<AccountResult> onComplete, ErrorHandler onError);
    static void loadMachineInfo(Owner owner, std::int64_t machineId, Completion<MachineResult> onComplete,
                                ErrorHandler onError);
    // The completion runs no sooner than `minimumSpinTime` of the model after sending.
    static void pullHandle(Owner owner, std::int64_t machineId, int lines, std::int64_t betPerLine,
                           const std::string& activePowerup, Completion<SpinResult> onComplete,
                           ErrorHandler onError);
    static void refreshLeaderboard(Owner owner, std::int64_t tournamentId,
                                   Completion<LeaderboardResult> onComplete, ErrorHandler onError);

    // Store.
    static void fetchProductIdentifiersForPowerup(Owner owner, const std::string& powerupType,
                                                  Completion<std::vector<ProductInformation>> onComplete,
                                                  ErrorHandler onError);
    static void fetchProductIdentifiersForCredits(Owner owner,
                                                  Completion<std::vector<ProductInformation>> onComplete,
                                                  ErrorHandler onError);
    static void verifyAppleReceipt(Owner owner, const std::string& receipt,
                                   Completion<ReceiptResult> onComplete, ErrorHandler onError);
    static void verifyGooglePlayReceipt(Owner owner, const std::string& purchaseData,
                                        const std::string& signature, Completion<ReceiptResult> onComplete,
                                        ErrorHandler onError);
    static void verifyAmazonStoreReceipt(Owner owner, const std::string& purchaseToken,
                                         const std::string& storeUserId, Completion<ReceiptResult> onComplete,
                                         ErrorHandler onError);
    static void reloadBalance(Owner owner, Completion<bool> onComplete, ErrorHandler onError);

    // Bonuses, prizes and minigames.
    static void collectCreditBonus(Owner owner, Completion<CreditBonusResult> onComplete,
                                   ErrorHandler onError);
    static void collectCreditBonusLimited(Owner owner, Completion<CreditBonusResult> onComplete,
                                          ErrorHandler onError);
    // (credits given, new balance)
    static void collectRateReward(Owner owner, Completion<bool, std::int64_t> onComplete,
                                  ErrorHandler onError);
    // (the reply's balance, which the caller stores)
    static void collectTournamentReward(Owner owner, std::int64_t tournamentId,
                                        Completion<std::int64_t> onComplete, ErrorHandler onError);
    // (true, the reply's balance, which the caller stores)
    static void submitMinigameResults(Owner owner, std::int64_t minigameId, std::int64_t machineId,
                                      const MinigameRewards& rewards,
                                      Completion<bool, std::int64_t> onComplete, ErrorHandler onError);
    // (true, the reply's balance, the daily figures)
    static void submitDailyBonusResults(Owner owner, std::int64_t minigameId, const MinigameRewards& rewards,
                                        Completion<bool, std::int64_t, DailyBonusInfo> onComplete,
                                        ErrorHandler onError);

    // Social network.
    static void acceptFbCredits(Owner owner, const std::string& requestId, const std::string& senderId,
                                Completion<bool> onComplete, ErrorHandler onError);
    static void fbAppRequestSent(Owner owner, const std::string& requestId,
                                 const std::vector<std::string>& recipients, int requestType,
                                 Completion<bool> onComplete, ErrorHandler onError);
    // (`exclude_ids` as sent: the social ids of friends asked recently)
    static void loadRecentlyInvitedFriends(Owner owner, Completion<nlohmann::json> onComplete,
                                           ErrorHandler onError);
    static void refreshFacebookAccessToken(Owner owner, Completion<bool> onComplete, ErrorHandler onError);

    // Developer tools.
    static void adminCheckMachineAssets(Owner owner, std::int64_t machineId,
                                        Completion<MachineAssetsResult> onComplete, ErrorHandler onError);
};
