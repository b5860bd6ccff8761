// Which player-model values each command's reply writes, and what each command sends. Every
// command gets the same reply holding every key any command reads, so a command that writes a
// value it should not (or misses one) shows up as a difference in the set of changed values.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;
using Changes = std::set<std::string>;

// The values differ from those in prepareModel(), since a write of an equal value would go
// unnoticed. A command that starts reading a new key needs that key here, and its target needs a
// starting value in prepareModel() and an entry in snapshot().
json everyKeyReply() {
    return json::parse(R"({
        "credit_balance": 5000, "alltime_winnings": 777, "winnings": 50,
        "should_pop_invites": false, "star_count": 12, "allow_invite_all": true,
        "level_progress": {"level": 7, "range": 900, "exp": 55},
        "multipliers": [{"multiplier_id": 1, "amount": 4}],
        "tier_1_medals": 1, "tier_2_medals": 2, "tier_3_medals": 3, "tier_4_medals": 4,
        "bonus_seconds_remaining": 120,
        "bundle_package": {"bundle_id": "bundle.one", "expiration": 3600, "contents": {"CREDITS": 1000},
                           "discount": 80, "itc_dollar": "$1.99"},
        "level_up_rewards": {"CREDITS": 100},
        "access_token": "NEWTOKEN", "success": true})");
}

class DatabaseModelWritesTest : public DatabaseFixture {
protected:
    // A model state that differs from every value of the reply and from 0.
    void prepareModel() {
        // UserInfo is shared by the whole process, so values left by an earlier case or test must
        // be overwritten here.
        auto& user = UserInfo::getInstance();
        user.creditBalance = 1;
        user.lifetimeWinnings = 2;
        user.allTimeWinnings = 3;
        user.shouldPopInviteDialog = true;
        user.starCount = 4;
        user.allowSelectAllInviteButton = false;
        user.experienceLevel = 1;
        user.experienceLevelRange = 1;
        user.experienceLevelXP = 1;
        // The reply's multiplier_id 1 belongs to this key and sets it to 4, so 9 makes the write
        // visible.
        user.setPowerupInventoryAmount(9, "MULTIPLIER_X2");
        user.levelUpRewards = nullptr;
        user.tier1MedalCount = user.tier2MedalCount = user.tier3MedalCount = user.tier4MedalCount = 0;
        user.setSecondsUntilNextCreditBonus(0);
        user.bundleSale.reset();
        // The access token lives in DataStore and not in UserInfo, so it has to be reset
        // separately.
        store("FBAccessTokenKey", "OLDTOKEN");
    }

    std::map<std::string, std::string> snapshot() const {
        auto& user = UserInfo::getInstance();
        // Everything becomes text so that values of different types fit one map. Some entries join
        // several fields, and a change in one of them marks the whole entry: the level goes from
        // "1/1/1" to "7/900/55", the medals from "0000" to "1234".
        return {
            {"creditBalance", std::to_string(user.creditBalance)},
            {"lifetimeWinnings", std::to_string(user.lifetimeWinnings)},
            {"allTimeWinnings", std::to_string(user.allTimeWinnings)},
            {"shouldPopInviteDialog", std::to_string(user.shouldPopInviteDialog)},
            {"starCount", std::to_string(user.starCount)},
            {"allowSelectAllInviteButton", std::to_string(user.allowSelectAllInviteButton)},
            {"level", std::to_string(user.experienceLevel) + "/" + std::to_string(user.experienceLevelRange) +
                          "/" + std::to_string(user.experienceLevelXP)},
            {"powerups", json(user.powerupInventory()).dump()},
            {"medals", std::to_string(user.tier1MedalCount) + std::to_string(user.tier2MedalCount) +
                           std::to_string(user.tier3MedalCount) + std::to_string(user.tier4MedalCount)},
            {"creditBonusTimer", std::to_string(user.secondsUntilNextCreditBonus())},
            {"bundleSale", user.bundleSale ? user.bundleSale->bundleId() : "none"},
            {"levelUpRewards", user.levelUpRewards.dump()},
            {"accessToken", DataStore::readText("FBAccessTokenKey").value_or("none")},
        };
    }

    // Both maps must hold the same names, because at() throws on a missing one. Two results of
    // snapshot() meet this.
    static Changes changesBetween(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
        Changes changed;
        for (const auto& [name, value] : before) {
            if (after.at(name) != value) {
                changed.insert(name);
            }
        }
        return changed;
    }

    // Only the lifetime of this object matters, not its value: callbacks are delivered as long as
    // it exists.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

// No argument lets the compiler deduce Values, so each call spells out the result types that its
// command's completion expects.
template <typename... Values>
Database::Completion<Values...> ignore() {
    return [](Values...) {};
}
Database::ErrorHandler noError() {
    // ADD_FAILURE records the problem without returning, so an error that arrives through a
    // callback still fails the test while the rest of the case runs.
    return [](const DatabaseError& error) {
        ADD_FAILURE() << "error " << error.errorID << " " << error.message;
    };
}

// One row of the command table. The sent fields are a minimum, since further fields in the request
// are not reported, whereas the changes must match exactly.
struct CommandCase {
    const char* command;
    std::function<void(const Database::Owner&)> send;
    std::map<std::string, std::string> sentFields;
    Changes changes;
};

TEST_F(DatabaseModelWritesTest, EachCommandSendsItsFieldsAndWritesExactlyItsModelValues) {
    MinigameRewards rewards;
    rewards.credits = 250;
    // Multipliers that were not won are still sent, as 0. The comparison is on text, so key order
    // and spacing count too.
    const std::string rewardsText =
        R"({"CREDITS":250,"MULTIPLIER_X2":0,"MULTIPLIER_X3":0,"MULTIPLIER_X4":0,"MULTIPLIER_X5":0})";
    // allTimeWinnings is absent although the reply has "alltime_winnings": for the lobby that key
    // feeds lifetimeWinnings.
    const Changes lobby = {"creditBalance",
                           "lifetimeWinnings",
                           "shouldPopInviteDialog",
                           "starCount",
                           "allowSelectAllInviteButton",
                           "level",
                           "powerups",
                           "medals",
                           "creditBonusTimer",
                           "bundleSale"};
    // Shared by the three receipt commands and the balance reload.
    const Changes receipt = {"creditBalance", "powerups"};

    // The lambdas delay each call until the loop has prepared the model. Those that send rewards
    // capture by reference, which works because rewards outlives the loop.
    const CommandCase cases[] = {
        {"LOAD_LOBBY",
         [](auto o) { Database::loadLobby(o, {}, ignore<LobbyResult>(), noError()); },
         {},
         lobby},
        {"LOAD_LOBBY_NEW_PLAYER",
         [](auto o) { Database::loadLobbyFirstTimePlayer(o, {}, ignore<LobbyResult>(), noError()); },
         {},
         {"creditBalance", "lifetimeWinnings", "shouldPopInviteDialog", "starCount", "level", "powerups",
          "medals", "creditBonusTimer", "bundleSale"}},
        {"LOAD_ACCOUNT_FROM_FBUID",
         [](auto o) { Database::fetchAccount(o, "TOKEN1", ignore<AccountResult>(), noError()); },
         {{"oauth_token", "TOKEN1"}},
         {}},
        {"LINK_ACCOUNT_WITH_FBUID",
         [](auto o) { Database::linkFacebookAccount(o, "TOKEN2", ignore<AccountResult>(), noError()); },
         {{"oauth_token", "TOKEN2"}},
         {}},
        {"CREATE_PLAYER",
         [](auto o) {
             // The name comes before the token in the call; both are plain strings, so swapping
             // them would compile and only the field checks below would notice.
             Database::submitNameAndFetchAccount(o, "Ann Lee", "TOKEN3", ignore<AccountResult>(), noError());
         },
         {{"name", "Ann Lee"}, {"oauth_token", "TOKEN3"}},
         {}},
        {"LOAD_MACHINE",
         [](auto o) { Database::loadMachineInfo(o, 12, ignore<MachineResult>(), noError()); },
         {{"machine_id", "12"}},
         {"creditBalance", "level", "powerups", "creditBonusTimer"}},
        {"PULL_HANDLE",
         [](auto o) { Database::pullHandle(o, 12, 9, 25, "MULTIPLIER_X4", ignore<SpinResult>(), noError()); },
         {{"machine_id", "12"},
          {"multiplier_id", "3"},
          {"minigames", "[1,2,3,4]"},
          {"lines", "9"},
          {"bet", "25"}},
         {"level", "powerups", "levelUpRewards", "allTimeWinnings", "lifetimeWinnings"}},
        {"REFRESH_LEADERBOARD",
         [](auto o) { Database::refreshLeaderboard(o, 81, ignore<LeaderboardResult>(), noError()); },
         {{"tournament_id", "81"}},
         {}},
        {"LOAD_ITC_MULTIPLIER_PACKAGES",
         [](auto o) {
             // The key is translated to its number before sending: MULTIPLIER_X2 is 1, so
             // MULTIPLIER_X4 goes out as 3.
             Database::fetchProductIdentifiersForPowerup(
                 o, "MULTIPLIER_X4", ignore<std::vector<ProductInformation>>(), noError());
         },
         {{"multiplier_id", "3"}},
         {}},
        {"LOAD_ITC_CREDIT_PACKAGES",
         [](auto o) {
             // The credit variant takes no key and thus has no specific field to check. Like the
             // one above, it leaves the model alone.
             Database::fetchProductIdentifiersForCredits(o, ignore<std::vector<ProductInformation>>(),
                                                         noError());
         },
         {},
         {}},
        {"VERIFY_IOS_RECEIPT",
         [](auto o) { Database::verifyAppleReceipt(o, "RECEIPT", ignore<ReceiptResult>(), noError()); },
         {{"receipt", "RECEIPT"}},
         receipt},
        {"VERIFY_GOOGLE_PLAY_RECEIPT",
         [](auto o) {
             // The purchase data and its signature travel as two separate fields, in the order of
             // the arguments.
             Database::verifyGooglePlayReceipt(o, "DATA", "SIG", ignore<ReceiptResult>(), noError());
         },
         {{"data", "DATA"}, {"signature", "SIG"}},
         receipt},
        {"VERIFY_AMAZON_STORE_RECEIPT",
         [](auto o) {
             // The first text is the purchase token and the second the store's user id; the
             // expected fields tell them apart.
             Database::verifyAmazonStoreReceipt(o, "PTOKEN", "AUSER", ignore<ReceiptResult>(), noError());
         },
         {{"purchase_token", "PTOKEN"}, {"amazon_user_id", "AUSER"}},
         receipt},
        {"RELOAD_BALANCES",
         [](auto o) { Database::reloadBalance(o, ignore<bool>(), noError()); },
         {},
         receipt},
        {"COLLECT_CREDIT_BONUS",
         [](auto o) { Database::collectCreditBonus(o, ignore<CreditBonusResult>(), noError()); },
         {},
         {"creditBonusTimer", "creditBalance", "lifetimeWinnings"}},
        {"COLLECT_CREDIT_BONUS_LIMITED",
         [](auto o) { Database::collectCreditBonusLimited(o, ignore<CreditBonusResult>(), noError()); },
         {},
         {"creditBalance"}},
        {"SUBMIT_RATE_REWARD",
         [](auto o) { Database::collectRateReward(o, ignore<bool, std::int64_t>(), noError()); },
         {},
         {"creditBalance"}},
        {"COLLECT_TOURNAMENT_REWARD",
         [](auto o) { Database::collectTournamentReward(o, 81, ignore<std::int64_t>(), noError()); },
         {{"tournament_id", "81"}},
         {"medals"}},
        {"SUBMIT_MINIGAME_RESULTS",
         [&](auto o) {
             // The minigame id 5 precedes the machine id 12. The reply's credit_balance is not
             // written to the model here; only the powerup counts are.
             Database::submitMinigameResults(o, 5, 12, rewards, ignore<bool, std::int64_t>(), noError());
         },
         {{"minigame_id", "5"}, {"machine_id", "12"}, {"rewards", rewardsText}},
         {"powerups"}},
        {"SUBMIT_DAILY_SPIN_RESULTS",
         [&](auto o) {
             // There is no machine id in this command, and its completion takes a third value, the
             // daily bonus information.
             Database::submitDailyBonusResults(o, 6, rewards, ignore<bool, std::int64_t, DailyBonusInfo>(),
                                               noError());
         },
         {{"minigame_id", "6"}, {"rewards", rewardsText}},
         {"powerups"}},
        {"ACCEPT_FB_CREDITS_REQUEST",
         [](auto o) { Database::acceptFbCredits(o, "REQ1", "SENDER1", ignore<bool>(), noError()); },
         {{"request_id", "REQ1"}, {"sender_id", "SENDER1"}},
         {"powerups", "creditBalance"}},
        {"FB_CREDIT_REQUEST_SENT",
         [](auto o) {
             // The recipients are sent as one field holding a JSON array of strings, and the
             // request type 301 as text.
             Database::fbAppRequestSent(o, "REQ2", {"111", "222"}, 301, ignore<bool>(), noError());
         },
         {{"request_id", "REQ2"}, {"request_type", "301"}, {"recipients", R"(["111","222"])"}},
         {}},
        {"LOAD_FB_REQUEST_EXCLUDE_IDS",
         [](auto o) { Database::loadRecentlyInvitedFriends(o, ignore<json>(), noError()); },
         {},
         {}},
        {"REFRESH_FACEBOOK_TOKEN",
         [](auto o) { Database::refreshFacebookAccessToken(o, ignore<bool>(), noError()); },
         {},
         {"accessToken"}},
        {"ADMIN_CHECK_MACHINE_ASSETS",
         [](auto o) { Database::adminCheckMachineAssets(o, 12, ignore<MachineAssetsResult>(), noError()); },
         {{"machine_id", "12"}},
         {}},
    };

    for (const auto& c : cases) {
        // Adds the command's name to each failure below, since all the cases share the same lines.
        SCOPED_TRACE(c.command);
        // Without a fresh start, a second command writing the balance would put 5000 over 5000 and
        // seem to change nothing.
        prepareModel();
        // Cleared after the model is prepared, so that events from the preparation or from the
        // previous case are not counted.
        events.raised.clear();
        // Taken before sending, so a write made while the request is being built would count as
        // well.
        const auto before = snapshot();

        c.send(owner);
        // Each case adds a request and the newest one is examined. A mismatch is fatal because the
        // reply below would otherwise go to the wrong request.
        ASSERT_EQ(request(lastIndex()).url, std::string("http://127.0.0.1:8787/api/") + c.command);
        EXPECT_EQ(field(lastIndex(), "command"), c.command);
        // An empty list skips this loop, leaving only the address and the command field to be
        // checked.
        for (const auto& [name, value] : c.sentFields) {
            EXPECT_EQ(field(lastIndex(), name), value) << name;
        }
        // The reply is signed like a real one; drain() then runs the queued work so that the model
        // is up to date before the second snapshot.
        respond(lastIndex(), signedBody(everyKeyReply()));
        drain();

        // Comparing sets catches both directions: a value written without being listed, and a
        // listed one left untouched.
        EXPECT_EQ(changesBetween(before, snapshot()), c.changes);
        // The event must come exactly once when powerup counts are written and not at all
        // otherwise, even if the command changed other values.
        const bool countsChanged = c.changes.count("powerups") > 0;
        EXPECT_EQ(events.types(), countsChanged ? std::vector<std::string>{"MULTIPLIER_COUNT_UPDATE"}
                                                : std::vector<std::string>{});
    }
}

// The command table proves only that values changed; this test pins down which reply key ends up
// in which value.
TEST_F(DatabaseModelWritesTest, ValuesWrittenByTheLobbyReply) {
    prepareModel();
    Database::loadLobby(owner, {}, ignore<LobbyResult>(), noError());
    respond(0, signedBody(everyKeyReply()));
    drain();

    auto& user = UserInfo::getInstance();
    EXPECT_EQ(user.creditBalance, 5000);
    // This is "alltime_winnings" (777), not "winnings" (50).
    EXPECT_EQ(user.lifetimeWinnings, 777);
    EXPECT_FALSE(user.shouldPopInviteDialog);
    EXPECT_EQ(user.starCount, 12);
    EXPECT_TRUE(user.allowSelectAllInviteButton);
    EXPECT_EQ(user.experienceLevel, 7);
    EXPECT_EQ(user.experienceLevelRange, 900);
    EXPECT_EQ(user.experienceLevelXP, 55);
    // The amount replaces the earlier 9; adding would have given 13.
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X2"), 4);
    EXPECT_EQ(user.tier3MedalCount, 3);
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 120);
    ASSERT_TRUE(user.bundleSale);
    EXPECT_EQ(user.bundleSale->bundleId(), "bundle.one");
    // The price is kept as the text of "itc_dollar", currency sign included.
    EXPECT_EQ(user.bundleSale->itunesCost(), "$1.99");
}

TEST_F(DatabaseModelWritesTest, ReplyWithABadHashChangesNothing) {
    prepareModel();
    const auto before = snapshot();
    std::optional<DatabaseError> error;
    Database::loadLobby(owner, {}, ignore<LobbyResult>(), [&](const DatabaseError& e) { error = e; });
    // The body is altered after signing, so its hash still belongs to the balance of 5000 and no
    // longer matches.
    auto tampered = json::parse(signedBody(everyKeyReply()));
    tampered["credit_balance"] = 999999999;
    respond(0, tampered.dump());
    drain();

    ASSERT_TRUE(error);
    // The reply contains no error code, so 1000 is the client's own id for a hash that does not
    // match.
    EXPECT_EQ(error->errorID, 1000);
    // The hash has to be checked before the first write; a later check would leave some values of
    // the altered reply in the model.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(DatabaseModelWritesTest, RefusedCommandChangesNothing) {
    prepareModel();
    const auto before = snapshot();
    std::optional<DatabaseError> error;
    Database::verifyGooglePlayReceipt(owner, "d", "s", ignore<ReceiptResult>(),
                                      [&](const DatabaseError& e) { error = e; });
    // The refusal still carries every model key, so a write made before looking at "error" would
    // show up. It is sent unsigned, and the id below is 1011 and not 1000: the error fields are
    // read before a hash is demanded.
    auto refused = everyKeyReply();
    refused.update({{"error", 1}, {"code", 1011}, {"message", "invalid purchase"}});
    respond(0, refused.dump());
    drain();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorID, 1011);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DatabaseModelWritesTest, CallbacksOfAGoneOwnerAreDroppedButTheModelIsStillWritten) {
    prepareModel();
    bool called = false;
    // Two identical requests are needed, one to succeed and one to fail, so that both kinds of
    // callback are tried.
    Database::collectCreditBonusLimited(
        owner, [&](CreditBonusResult) { called = true; }, [&](const DatabaseError&) { called = true; });
    Database::collectCreditBonusLimited(
        owner, [&](CreditBonusResult) { called = true; }, [&](const DatabaseError&) { called = true; });
    // This drops the test's only strong reference while both requests are waiting. If the pending
    // calls held the owner strongly, the callbacks would still run.
    owner.reset();
    // The indexes follow the sending order: the first request gets the full reply and the second
    // times out.
    respond(0, signedBody(everyKeyReply()));
    fail(1, {0, "timeout"});
    drain();

    EXPECT_FALSE(called);
    // The balance is written independently of the owner, so closing the screen that asked does not
    // lose it.
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 5000);
}

}  // namespace
