/*
 * Sends the game's commands to the server and turns the replies into model updates and typed
 * results. A public method passes its fields and a reading function to sendReading, directly or
 * through a helper for replies of the same shape; SendCommand posts the form, checks the body and
 * hands the parsed reply back. A reading writes what it has for the shared model before it calls
 * the completion, which is skipped when the owner is gone. Requests and held completions share one
 * lifetime in the static state, so replacing the HTTP client drops both.
 */
#include "Database.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "DatabaseCommands.h"
#include "GameConstants.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "ReplyCheck.h"
#include "ReplyReader.h"
#include "ReplySteps.h"
#include "RequestForm.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view LOG_PREFIX = "Database";

// The client is borrowed, not owned. Tokens from requests go with posts and delayed calls, and
// invalidating it cuts off those handed out so far.
struct DatabaseState {
    engine::HttpClient* http = nullptr;
    engine::Lifetime requests;
};

DatabaseState& state() {
    static DatabaseState instance;
    return instance;
}

// Status 503 with the message "busy" gives "HTTP 503 busy", and without a message "HTTP 503"; a
// status of 0 leaves the message as it is.
std::string transportFailureText(const engine::HttpError& error) {
    std::string text = error.message;
    if (error.status != 0) {
        text = "HTTP " + std::to_string(error.status) + (text.empty() ? "" : " " + text);
    }
    return text;
}

// The values that must not reach a log line about this request's reply.
std::vector<std::string> secretsOf(const engine::FormFields& form) {
    std::vector<std::string> secrets;
    for (const auto& [name, value] : form) {
        if (ReplyCheck::isSecretKey(name)) {
            secrets.push_back(value);
        }
    }
    return secrets;
}

}  // namespace

// The client must outlive its use here, until another one or null takes its place. Invalidating
// the lifetime means that callbacks of requests sent through the old client no longer arrive,
// neither as replies nor as errors.
void Database::setHttpClient(engine::HttpClient* http) {
    auto& s = state();
    s.http = http;
    s.requests.invalidate();
}

// onReply runs for a body that passed ReplyCheck; a missing client, a body that fails the check
// and a transport failure go to onError. The callbacks are not tied to an owner here, which is
// what sendReading adds for errors.
void Database::SendCommand(std::string_view command, const Fields& fields, ReplyHandler onReply,
                           ErrorHandler onError) {
    auto& s = state();
    const std::string commandName(command);
    // Calling an empty std::function throws, so missing handlers become ones that do nothing and
    // the paths below need no test.
    if (!onReply) {
        onReply = [](const nlohmann::json&) {};
    }
    if (!onError) {
        onError = [](const DatabaseError&) {};
    }
    if (!s.http) {
        // A start-up fault, but the caller still hears of it, later, as a failed connection.
        engine::Log::error(LOG_PREFIX, "no HTTP client set; cannot send " + commandName);
        GameServices::juggler().delayedCall(s.requests.token(), 0.0, [onError] {
            onError(DatabaseError{ErrorCodes::CONNECTION, ""});
        });
        return;
    }
    auto form = RequestForm::build(command, fields);
    // Taken from the finished form rather than from fields, so a secret that the form builder
    // might add is covered too.
    auto secrets = secretsOf(form);
    engine::Log::debug(LOG_PREFIX, "sending " + commandName);
    s.http->post(
        GameConstants::SERVER_ENDPOINT() + commandName, form, s.requests.token(),
        [commandName, secrets = std::move(secrets), onReply, onError](std::string body) {
            const auto outcome = ReplyCheck::check(commandName, body, secrets);
            if (outcome.error) {
                onError(*outcome.error);
                return;
            }
            // The ad event goes out ahead of onReply, so it is dispatched before the reading has
            // touched the model. An "ad_network" that is missing or null sends none.
            const auto* adNetwork = ReplyReader(outcome.reply).find("ad_network");
            if (adNetwork && !adNetwork->is_null()) {
                QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::DISPLAY_AD,
                                                                 {{"ad", *adNetwork}});
            }
            onReply(outcome.reply);
        },
        [onError](const engine::HttpError& error) {
            engine::Log::debug(LOG_PREFIX, "load error: " + transportFailureText(error));
            // The status and message go to the log; the caller learns just that the connection
            // failed, with the same code as for a missing client.
            onError(DatabaseError{ErrorCodes::CONNECTION, ""});
        });
}

namespace {

using Owner = Database::Owner;

// Calls a caller's callback unless its owner is gone.
template <typename Callback, typename... Args>
void callOwned(const Owner& owner, const Callback& callback, Args&&... args) {
    // The owner is tested when the result is due, not when the command is sent, so one destroyed
    // in between is not called.
    if (callback && !owner.expired()) {
        callback(std::forward<Args>(args)...);
    }
}

// Sends a command whose reply is read by `onReply`; the caller's error callback is bound to its
// owner, the reading itself is not (model writes happen whoever is still listening).
void sendReading(const Owner& owner, std::string_view command, const Database::Fields& fields,
                 std::function<void(const ReplyReader& reply)> onReply, Database::ErrorHandler onError) {
    // onReply gets no owner check here, so a reading function has to pass its own completion
    // through callOwned.
    Database::SendCommand(
        command, fields,
        [onReply = std::move(onReply)](const nlohmann::json& reply) { onReply(ReplyReader(reply)); },
        [owner, onError = std::move(onError)](const DatabaseError& error) {
            callOwned(owner, onError, error);
        });
}

// A long lucky run saturates the winnings total instead of wrapping it negative.
std::int64_t winningsSum(std::int64_t total, std::int64_t winnings) {
    // The builtin stores the wrapped sum and reports the overflow, so sum is used only when it
    // returns false. Overflow needs both operands of one sign, so the sign of winnings picks the
    // end: 10 below the maximum plus 25 gives the maximum.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(total, winnings, &sum)) {
        return winnings > 0 ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// The held completion of a spin runs on the juggler, so it pauses while the game is in the
// background, and is dropped with the requests when the HTTP client is replaced.
void deliverLater(double seconds, std::function<void()> task) {
    GameServices::juggler().delayedCall(state().requests.token(), seconds, std::move(task));
}

std::vector<LeaderboardEntryData> leaderboardRows(const ReplyReader& reply) {
    std::vector<LeaderboardEntryData> rows;
    for (const auto& row : reply.list("ranks")) {
        rows.push_back(LeaderboardEntryData::fromReply(row));
    }
    return rows;
}

// `tiers`.`<prefix>1<suffix>` to `<prefix>4<suffix>` as the server sent them.
TierValues tierValues(const ReplyReader& reply, std::string_view prefix, std::string_view suffix) {
    // The loop counts from 0 but the keys from 1: prefix "t" and suffix "_size" read "t1_size"
    // into values[0].
    const ReplyReader tiers = reply.object("tiers");
    TierValues values;
    for (std::size_t tier = 0; tier < values.size(); ++tier) {
        values[tier] = tiers.asIs(std::string(prefix) + std::to_string(tier + 1) + std::string(suffix));
    }
    return values;
}

// Same keys as tierValues, but read as numbers, with 0.0 where none can be read, so the four slots
// are filled whatever the reply holds. Prefix "tier_" with no suffix reads "tier_1" to "tier_4".
std::array<double, 4> tierReals(const ReplyReader& reply, std::string_view prefix, std::string_view suffix) {
    const ReplyReader tiers = reply.object("tiers");
    std::array<double, 4> values{};
    for (std::size_t tier = 0; tier < values.size(); ++tier) {
        values[tier] =
            tiers.real(std::string(prefix) + std::to_string(tier + 1) + std::string(suffix)).value_or(0.0);
    }
    return values;
}

// Entries that FloorInfo cannot read are left out, so the result may be shorter than the list and
// its positions need not match the reply's.
std::vector<FloorInfo> floors(const ReplyReader& reply) {
    std::vector<FloorInfo> result;
    for (const auto& floor : reply.list("floors")) {
        if (auto info = FloorInfo::fromReply(floor)) {
            result.push_back(std::move(*info));
        }
    }
    return result;
}

// Shared by the spin reply and the daily bonus object, where a missing record and one that
// MinigameInfo turns down both come out as none.
std::optional<MinigameInfo> minigameOf(const ReplyReader& holder) {
    const auto* minigame = holder.record("minigame");
    return minigame ? MinigameInfo::fromReply(*minigame) : std::nullopt;
}

// The record's presence decides whether there is an offer, so a bonus with 0 seconds stays
// distinct from no bonus.
std::optional<LimitedBonusInfo> limitedBonus(const ReplyReader& reply) {
    if (!reply.record("bonus_limited")) {
        return std::nullopt;
    }
    return LimitedBonusInfo(reply.object("bonus_limited").integer<int>("seconds"));
}

// A "daily_bonus" record without a readable minigame still yields an info, holding a default
// MinigameInfo, because the constructor replaces none by one. The coin and day figures stay 0
// here; the daily-spin reply brings them.
std::optional<DailyBonusInfo> dailyBonus(const ReplyReader& reply) {
    if (!reply.record("daily_bonus")) {
        return std::nullopt;
    }
    return DailyBonusInfo(minigameOf(reply.object("daily_bonus")));
}

// An id the completion hands on; one out of range is logged and read as 0, no such thing.
std::int64_t idOrNone(const ReplyReader& reply, std::string_view key, std::string_view record) {
    return reply.idOrSkip(key, record).value_or(0);
}

// Overwrites the balance without testing that the reply has one, so a reply that may lack it needs
// a test first, as in sendReceipt. The model holds a double, exact for whole numbers up to 2 to
// the power of 53.
void setCreditBalance(const ReplyReader& reply) {
    UserInfo::getInstance().creditBalance = static_cast<double>(reply.integer("credit_balance"));
}

// The lobby steps both lobby commands share, up to the completion.
void readLobbyCommon(const ReplyReader& reply) {
    ReplySteps::medals(reply);
    ReplySteps::levelProgress(reply);
    ReplySteps::powerupCounts(reply);
    ReplySteps::creditBonusTimer(reply);
    ReplySteps::bundleSale(reply);
    setCreditBalance(reply);
}

// The three account commands differ in where the name stands: "username" for fetching and linking,
// "name" for creating. nameKey is copied into a string because the reply is read after the
// string_view's call has ended.
void sendAccountCommand(const Owner& owner, std::string_view command, Database::Fields fields,
                        std::string_view nameKey, Database::Completion<AccountResult> onComplete,
                        Database::ErrorHandler onError) {
    sendReading(
        owner, command, fields,
        [owner, nameKey = std::string(nameKey),
         onComplete = std::move(onComplete)](const ReplyReader& reply) {
            callOwned(
                owner, onComplete,
                AccountResult{reply.text(nameKey), reply.text("uid"), reply.text("fbuid"), reply.text("s")});
        },
        std::move(onError));
}

void sendProductList(const Owner& owner, std::string_view command, Database::Fields fields,
                     const std::string& productType,
                     Database::Completion<std::vector<ProductInformation>> onComplete,
                     Database::ErrorHandler onError) {
    sendReading(
        owner, command, fields,
        [owner, productType, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            std::vector<ProductInformation> products;
            for (const auto& product : reply.list("products")) {
                products.push_back(ProductInformation::fromReply(product, productType));
            }
            callOwned(owner, onComplete, std::move(products));
        },
        std::move(onError));
}

void sendReceipt(const Owner& owner, std::string_view command, Database::Fields fields,
                 Database::Completion<ReceiptResult> onComplete, Database::ErrorHandler onError) {
    sendReading(
        owner, command, fields,
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // A refused receipt often comes without a balance; reading it as 0 would wipe the
            // player's credits on screen.
            if (reply.real("credit_balance")) {
                setCreditBalance(reply);
            }
            // Counts are read and the completion called whether or not "success" is set, so a
            // receipt refused in an ordinary reply reaches onComplete with a false flag, not
            // onError.
            ReplySteps::powerupCounts(reply);
            callOwned(
                owner, onComplete,
                ReceiptResult{reply.flag("success"), reply.text("product_id"), reply.text("product_type")});
        },
        std::move(onError));
}

CreditBonusResult creditBonusResult(const ReplyReader& reply) {
    return {reply.flag("credits_given"), reply.integer("credit_balance"), reply.integer("credit_amount")};
}

// Replies whose content the completion does not need beyond "it worked".
void sendConfirmed(const Owner& owner, std::string_view command, Database::Fields fields,
                   std::function<void(const ReplyReader& reply)> writeModel,
                   Database::Completion<bool> onComplete, Database::ErrorHandler onError) {
    // The completion gets true whenever the reply was accepted; a failure comes through onError
    // and never as false. writeModel may be empty, and it runs before the owner is tested, so the
    // model is updated even if nobody listens any more.
    sendReading(
        owner, command, fields,
        [owner, writeModel = std::move(writeModel),
         onComplete = std::move(onComplete)](const ReplyReader& reply) {
            if (writeModel) {
                writeModel(reply);
            }
            callOwned(owner, onComplete, true);
        },
        std::move(onError));
}

}  // namespace

void Database::loadLobby(Owner owner, const Fields& extraFields, Completion<LobbyResult> onComplete,
                         ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::LOAD_LOBBY, extraFields,
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            LobbyResult result;
            result.floors = floors(reply);
            for (const auto& entry : reply.list("tournament_results")) {
                if (auto info = TournamentResultInfo::fromReply(entry)) {
                    result.tournamentResults.push_back(std::move(*info));
                }
            }
            // The model is filled before the completion runs, so a lobby that reads UserInfo there
            // sees this reply's figures.
            readLobbyCommon(reply);
            auto& user = UserInfo::getInstance();
            user.lifetimeWinnings = reply.integer("alltime_winnings");
            user.shouldPopInviteDialog = reply.flag("should_pop_invites");
            user.starCount = reply.integer<int>("star_count");
            user.allowSelectAllInviteButton = reply.flag("allow_invite_all");
            result.dailyBonus = dailyBonus(reply);
            result.limitedBonus = limitedBonus(reply);
            callOwned(owner, onComplete, std::move(result));
        },
        std::move(onError));
}

void Database::loadLobbyFirstTimePlayer(Owner owner, const Fields& extraFields,
                                        Completion<LobbyResult> onComplete, ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::LOAD_LOBBY_NEW_PLAYER, extraFields,
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            LobbyResult result;
            result.floors = floors(reply);
            readLobbyCommon(reply);
            auto& user = UserInfo::getInstance();
            // These are set rather than read, since UserInfo is shared and would otherwise keep
            // the figures of an earlier load. The result's tournamentResults and dailyBonus are
            // left as constructed.
            user.lifetimeWinnings = 0;
            user.shouldPopInviteDialog = false;
            user.starCount = 0;
            result.limitedBonus = limitedBonus(reply);
            callOwned(owner, onComplete, std::move(result));
        },
        std::move(onError));
}

void Database::fetchAccount(Owner owner, const std::string& accessToken, Completion<AccountResult> onComplete,
                            ErrorHandler onError) {
    sendAccountCommand(owner, DatabaseCommands::FETCH_ACCOUNT, {{"oauth_token", accessToken}}, "username",
                       std::move(onComplete), std::move(onError));
}

void Database::linkFacebookAccount(Owner owner, const std::string& accessToken,
                                   Completion<AccountResult> onComplete, ErrorHandler onError) {
    sendAccountCommand(owner, DatabaseCommands::LINK_FACEBOOK_ACCOUNT, {{"oauth_token", accessToken}},
                       "username", std::move(onComplete), std::move(onError));
}

void Database::submitNameAndFetchAccount(Owner owner, const std::string& name, const std::string& accessToken,
                                         Completion<AccountResult> onComplete, ErrorHandler onError) {
    sendAccountCommand(owner, DatabaseCommands::CREATE_PLAYER, {{"name", name}, {"oauth_token", accessToken}},
                       "name", std::move(onComplete), std::move(onError));
}

void Database::loadMachineInfo(Owner owner, std::int64_t machineId, Completion<MachineResult> onComplete,
                               ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::LOAD_MACHINE, {{"machine_id", machineId}},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            setCreditBalance(reply);
            ReplySteps::levelProgress(reply);
            ReplySteps::powerupCounts(reply);
            ReplySteps::creditBonusTimer(reply);

            MachineResult result;
            result.tournamentId = reply.real("tournament_id").value_or(0.0);
            // The two ids take different routes: the tournament id is read as a real number with
            // 0.0 for none, the machine id through idOrNone, which logs one out of range.
            result.machineId = idOrNone(reply, "machine_id", "machine");
            const ReplyReader machineInfo = reply.object("machine_info");
            result.machineItems = machineInfo.asIs("machine_items");
            result.skinUrl = machineInfo.textOrNone("skin_url");
            result.tournamentSeconds = reply.integer("tournament_seconds");
            // Percentages come from "tier_1" to "tier_4" and sizes from "t1_size" to "t4_size",
            // two key patterns that look alike. Sizes are numbers here, while the spin and
            // leaderboard results carry them as the server sent them.
            result.tierPercentages = tierReals(reply, "tier_", "");
            result.tierCounts = tierReals(reply, "t", "_size");
            result.leaderboardEntries = leaderboardRows(reply);
            result.leaderboardEntryCount = reply.integer("leaderboard_count");
            result.winningTiers = tierValues(reply, "t", "_reward");
            for (std::size_t i = 0; i < result.machineColors.size(); ++i) {
                // The reply numbers its colours from 1, so machineColors[0] holds "color_1".
                result.machineColors[i] = reply.asIs("color_" + std::to_string(i + 1));
            }
            result.soundData = reply.asIs("sound_set");
            result.objectiveData = reply.asIs("objectives");
            for (const auto& bet : reply.list("bets_allowed")) {
                result.betAmounts.push_back(ReplyReader::integerOf(&bet));
            }
            callOwned(owner, onComplete, std::move(result));
        },
        std::move(onError));
}

void Database::pullHandle(Owner owner, std::int64_t machineId, int lines, std::int64_t betPerLine,
                          const std::string& activePowerup, Completion<SpinResult> onComplete,
                          ErrorHandler onError) {
    // A name MultiplierDefinitions does not know gives a null pointer, which is sent as multiplier
    // 0.
    const auto* powerup = MultiplierDefinitions::getInstance().getMultiplierByString(activePowerup);
    const Fields fields = {
        {"machine_id", machineId},
        {"multiplier_id", powerup ? powerup->multiplierId : 0},
        {"minigames", nlohmann::json(GameConstants::MINIGAMES_SUPPORTED).dump()},
        {"lines", lines},
        {"bet", betPerLine},
    };
    // Taken before the command goes out, so the network's time counts towards the minimum spin.
    const std::int64_t sentAt = GameServices::clock()->milliseconds();
    sendReading(
        owner, DatabaseCommands::PULL_HANDLE, fields,
        [owner, sentAt, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            ReplySteps::levelProgress(reply);
            ReplySteps::powerupCounts(reply);
            auto& user = UserInfo::getInstance();
            user.levelUpRewards = reply.asIs("level_up_rewards");
            // Unlike the lifetime total below, this one is replaced by the server's figure, and a
            // reply without it leaves the old one standing.
            if (const auto allTime = reply.real("alltime_winnings")) {
                user.allTimeWinnings = *allTime;
            }
            user.lifetimeWinnings = winningsSum(user.lifetimeWinnings, reply.integer("winnings"));

            SpinResult result;
            result.tournamentId = idOrNone(reply, "tournament_id", "spin's tournament");
            result.wheelLayout = reply.asIs("wheels");
            result.winnings = reply.integer("winnings");
            for (const auto& line : reply.list("winning_lines")) {
                result.winningBets.push_back(WinningBetData::fromReply(line));
            }
            // The new balance is not written to UserInfo here, unlike the level progress and
            // winnings above, which change before the wait. It goes out with the held result, so
            // it is up to the completion to apply it.
            result.creditBalance = reply.real("credit_balance");
            result.tierCounts = tierValues(reply, "t", "_size");
            result.leaderboardEntries = leaderboardRows(reply);
            result.leaderboardEntryCount = reply.integer("leaderboard_count");
            result.winningTiers = tierValues(reply, "t", "_reward");
            result.multiplierUsed = reply.integer("multiplier_used");
            result.minigame = minigameOf(reply);
            result.adNetwork = reply.textOrNone("ad_network");
            result.objectiveData = reply.asIs("objectives");

            // The reels need their minimum spin whatever the network did; a late reply waits
            // for nothing.
            const std::int64_t elapsed = GameServices::clock()->milliseconds() - sentAt;
            // With a minimum of 2000 ms, a reply after 1400 ms is held for 600, passed on as 0.6
            // seconds; one after 2500 ms gives -500, raised to 0.
            const std::int64_t wait = std::max<std::int64_t>(0, user.minimumSpinTime - elapsed);
            deliverLater(static_cast<double>(wait) / 1000.0,
                         [owner, onComplete, result = std::move(result)]() mutable {
                             // The owner is tested after the wait, since it may have gone in the
                             // meantime. The lambda is mutable so that the result can be moved
                             // out, which suits a task that runs once.
                             callOwned(owner, onComplete, std::move(result));
                         });
        },
        std::move(onError));
}

void Database::refreshLeaderboard(Owner owner, std::int64_t tournamentId,
                                  Completion<LeaderboardResult> onComplete, ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::REFRESH_LEADERBOARD, {{"tournament_id", tournamentId}},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // The values fill LeaderboardResult by position, so a field moved in that struct must
            // be moved here too. This command leaves UserInfo alone.
            callOwned(owner, onComplete,
                      LeaderboardResult{tierValues(reply, "t", "_size"), leaderboardRows(reply),
                                        reply.integer("leaderboard_count"), tierValues(reply, "t", "_reward"),
                                        reply.integer("leaderboard_refresh_interval"),
                                        idOrNone(reply, "tournament_id", "leaderboard's tournament"),
                                        reply.integer("tournament_seconds")});
        },
        std::move(onError));
}

void Database::fetchProductIdentifiersForPowerup(Owner owner, const std::string& powerupType,
                                                 Completion<std::vector<ProductInformation>> onComplete,
                                                 ErrorHandler onError) {
    // The name is needed twice: looked up as an id for the server, where an unknown name becomes
    // 0, and passed on as the type of the products that come back.
    const auto* powerup = MultiplierDefinitions::getInstance().getMultiplierByString(powerupType);
    sendProductList(owner, DatabaseCommands::LOAD_ITC_MULTIPLIER_PACKAGES,
                    {{"multiplier_id", powerup ? powerup->multiplierId : 0}}, powerupType,
                    std::move(onComplete), std::move(onError));
}

void Database::fetchProductIdentifiersForCredits(Owner owner,
                                                 Completion<std::vector<ProductInformation>> onComplete,
                                                 ErrorHandler onError) {
    sendProductList(owner, DatabaseCommands::LOAD_ITC_CREDIT_PACKAGES, {},
                    std::string(GameConstants::CREDITS), std::move(onComplete), std::move(onError));
}

// The three store checks differ in the command and in the proof they send; reading the reply is
// left to sendReceipt, so a change there affects Apple, Google Play and Amazon purchases alike.
void Database::verifyAppleReceipt(Owner owner, const std::string& receipt,
                                  Completion<ReceiptResult> onComplete, ErrorHandler onError) {
    sendReceipt(owner, DatabaseCommands::VERIFY_IOS_RECEIPT, {{"receipt", receipt}}, std::move(onComplete),
                std::move(onError));
}

void Database::verifyGooglePlayReceipt(Owner owner, const std::string& purchaseData,
                                       const std::string& signature, Completion<ReceiptResult> onComplete,
                                       ErrorHandler onError) {
    sendReceipt(owner, DatabaseCommands::VERIFY_GOOGLE_PLAY_RECEIPT,
                {{"data", purchaseData}, {"signature", signature}}, std::move(onComplete),
                std::move(onError));
}

void Database::verifyAmazonStoreReceipt(Owner owner, const std::string& purchaseToken,
                                        const std::string& storeUserId, Completion<ReceiptResult> onComplete,
                                        ErrorHandler onError) {
    sendReceipt(owner, DatabaseCommands::VERIFY_AMAZON_STORE_RECEIPT,
                {{"amazon_user_id", storeUserId}, {"purchase_token", purchaseToken}}, std::move(onComplete),
                std::move(onError));
}

// Balance and powerup counts are refreshed even if the owner has gone; the completion says just
// that the reply came, and the figures are read from UserInfo.
void Database::reloadBalance(Owner owner, Completion<bool> onComplete, ErrorHandler onError) {
    sendConfirmed(
        owner, DatabaseCommands::RELOAD_BALANCES, {},
        [](const ReplyReader& reply) {
            setCreditBalance(reply);
            ReplySteps::powerupCounts(reply);
        },
        std::move(onComplete), std::move(onError));
}

void Database::collectCreditBonus(Owner owner, Completion<CreditBonusResult> onComplete,
                                  ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::COLLECT_CREDIT_BONUS, {},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // The timer, balance and winnings are written whether or not "credits_given" is set,
            // and the completion gets the flag to tell the two cases apart.
            ReplySteps::creditBonusTimer(reply);
            setCreditBalance(reply);
            UserInfo::getInstance().lifetimeWinnings = reply.integer("alltime_winnings");
            callOwned(owner, onComplete, creditBonusResult(reply));
        },
        std::move(onError));
}

void Database::collectCreditBonusLimited(Owner owner, Completion<CreditBonusResult> onComplete,
                                         ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::COLLECT_CREDIT_BONUS_LIMITED, {},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // The limited bonus leaves the regular bonus timer and the lifetime winnings alone and
            // writes just the balance.
            setCreditBalance(reply);
            callOwned(owner, onComplete, creditBonusResult(reply));
        },
        std::move(onError));
}

void Database::collectRateReward(Owner owner, Completion<bool, std::int64_t> onComplete,
                                 ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::SUBMIT_RATE_REWARD, {},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            setCreditBalance(reply);
            callOwned(owner, onComplete, reply.flag("credits_given"), reply.integer("credit_balance"));
        },
        std::move(onError));
}

void Database::collectTournamentReward(Owner owner, std::int64_t tournamentId,
                                       Completion<std::int64_t> onComplete, ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::COLLECT_TOURNAMENT_REWARD, {{"tournament_id", tournamentId}},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // Medals are written here, but the balance is just handed to the completion, so
            // UserInfo keeps its old balance until the new one is applied elsewhere.
            ReplySteps::medals(reply);
            callOwned(owner, onComplete, reply.integer("credit_balance"));
        },
        std::move(onError));
}

void Database::submitMinigameResults(Owner owner, std::int64_t minigameId, std::int64_t machineId,
                                     const MinigameRewards& rewards,
                                     Completion<bool, std::int64_t> onComplete, ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::SUBMIT_MINIGAME_RESULTS,
        {{"minigame_id", minigameId}, {"machine_id", machineId}, {"rewards", rewards.toObject().dump()}},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // As with the tournament reward, the balance goes to the completion alone. The true
            // says that the reply was accepted, since a failure goes to onError.
            ReplySteps::powerupCounts(reply);
            callOwned(owner, onComplete, true, reply.integer("credit_balance"));
        },
        std::move(onError));
}

// The rewards go out as JSON text in one field. "daily_bonus" in this reply holds figures, so it
// is read with figuresFromReply and not with dailyBonus, which would look for a minigame and leave
// the figures 0.
void Database::submitDailyBonusResults(Owner owner, std::int64_t minigameId, const MinigameRewards& rewards,
                                       Completion<bool, std::int64_t, DailyBonusInfo> onComplete,
                                       ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::SUBMIT_DAILY_SPIN_RESULTS,
        {{"minigame_id", minigameId}, {"rewards", rewards.toObject().dump()}},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            ReplySteps::powerupCounts(reply);
            callOwned(owner, onComplete, true, reply.integer("credit_balance"),
                      DailyBonusInfo::figuresFromReply(reply.asIs("daily_bonus")));
        },
        std::move(onError));
}

void Database::acceptFbCredits(Owner owner, const std::string& requestId, const std::string& senderId,
                               Completion<bool> onComplete, ErrorHandler onError) {
    sendConfirmed(
        owner, DatabaseCommands::ACCEPT_FB_CREDITS_REQUEST,
        {{"request_id", requestId}, {"sender_id", senderId}},
        [](const ReplyReader& reply) {
            ReplySteps::powerupCounts(reply);
            setCreditBalance(reply);
        },
        std::move(onComplete), std::move(onError));
}

// Recipients "1" and "2" travel as the text ["1","2"] in one form field. The empty braces stand
// for no model write, which sendConfirmed tests for.
void Database::fbAppRequestSent(Owner owner, const std::string& requestId,
                                const std::vector<std::string>& recipients, int requestType,
                                Completion<bool> onComplete, ErrorHandler onError) {
    sendConfirmed(owner, DatabaseCommands::FB_CREDIT_REQUEST_SENT,
                  {{"request_id", requestId},
                   {"request_type", requestType},
                   {"recipients", nlohmann::json(recipients).dump()}},
                  {}, std::move(onComplete), std::move(onError));
}

void Database::loadRecentlyInvitedFriends(Owner owner, Completion<nlohmann::json> onComplete,
                                          ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::LOAD_FB_REQUEST_EXCLUDE_IDS, {},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            callOwned(owner, onComplete, reply.asIs("exclude_ids"));
        },
        std::move(onError));
}

void Database::refreshFacebookAccessToken(Owner owner, Completion<bool> onComplete, ErrorHandler onError) {
    sendConfirmed(
        owner, DatabaseCommands::REFRESH_FACEBOOK_TOKEN, {},
        [](const ReplyReader& reply) {
            const auto* token = reply.find("access_token");
            // is_string has to come before get_ref, which throws on another type. A token that is
            // missing, not a string or empty leaves the stored one in place, and the completion
            // still gets true.
            if (token && token->is_string() && !token->get_ref<const std::string&>().empty()) {
                DataStore::write(token->get<std::string>(), DataStore::FB_ACCESS_TOKEN_KEY);
            }
        },
        std::move(onComplete), std::move(onError));
}

void Database::adminCheckMachineAssets(Owner owner, std::int64_t machineId,
                                       Completion<MachineAssetsResult> onComplete, ErrorHandler onError) {
    sendReading(
        owner, DatabaseCommands::ADMIN_CHECK_MACHINE_ASSETS, {{"machine_id", machineId}},
        [owner, onComplete = std::move(onComplete)](const ReplyReader& reply) {
            // The three values are passed on as the server sent them and UserInfo is not touched,
            // so checking a machine does not disturb the player's state.
            callOwned(
                owner, onComplete,
                MachineAssetsResult{reply.asIs("machine_id"), reply.asIs("items"), reply.asIs("sound_set")});
        },
        std::move(onError));
}
