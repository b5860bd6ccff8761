// What each command hands its completion, and the reading rules of the shared reply steps.
#include <gtest/gtest.h>

#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;

// The tests share one route: a Database call goes out through the fixture, a signed reply is fed
// back for it, the queue is drained, and the value that reached the completion is compared field
// by field. Replies deliberately mix numbers, texts, nulls and gaps, because the reading of
// loosely typed fields is what is being pinned down.
class DatabaseRepliesTest : public DatabaseFixture {
protected:
    // Sends through `start`, answers with the signed reply and returns what the completion got.
    template <typename Result, typename Start>
    std::optional<Result> answer(Start start, const json& reply) {
        // Stays empty unless the completion runs, so a test that asserts on the optional also
        // proves that the completion was called.
        std::optional<Result> result;
        // The completion writes into this local by reference, so the reply has to be delivered and
        // drained before the function returns.
        start([&](Result value) { result = std::move(value); });
        // Answers the newest request, which lets one test call this helper several times in a row
        // without counting requests.
        respond(lastIndex(), signedBody(reply));
        drain();
        return result;
    }

    // ADD_FAILURE is non-fatal: an unexpected error marks the test as failed and prints its id,
    // but the test runs on to its own assertions.
    static Database::ErrorHandler noError() {
        return [](const DatabaseError& error) { ADD_FAILURE() << "error " << error.errorID; };
    }

    // Passed as the first argument of every Database call here. The number inside is never read;
    // as a member, the pointer lives as long as the test.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

// Feeds the full lobby reply first and an empty one second, so both the reading of each part and
// its absence are covered.
TEST_F(DatabaseRepliesTest, LobbyHandsOnFloorsResultsAndBonuses) {
    // The same field comes in different types on purpose: `locked` is 0 on one floor and true on
    // the other, `stars_required` is the text "6" and then the number 9. The result must hold
    // plain booleans and integers either way.
    const auto reply = json::parse(R"({
        "floors": [{"floor_number": 1, "locked": 0, "stars_required": "6",
                    "machines": [{"machine_id": 12, "sort_order": 2, "credit_target": 50000,
                                  "prize_set_quantity": 3, "stars": 1, "star_1": true}]},
                   {"floor_number": 2, "locked": true, "stars_required": 9, "machines": []}],
        "tournament_results": [{"rank": 2, "tier": 1, "reward_amount": "5000", "machine_id": 12,
                                "tournament_id": 81, "users_played": 40, "seconds_since_end": 120,
                                "claimed": 0}],
        "daily_bonus": {"minigame": {"id": 4, "type": 3, "multiplier": 2,
                                     "options": [{"type": "CREDITS", "amount": 500}]}},
        "bonus_limited": {"seconds": 90}})");
    const auto lobby =
        answer<LobbyResult>([&](auto done) { Database::loadLobby(owner, {}, done, noError()); }, reply);

    // A fatal assertion, because the lines below dereference the optional. The size checks further
    // down are fatal for the same reason: they guard the indexing that follows them.
    ASSERT_TRUE(lobby);
    ASSERT_EQ(lobby->floors.size(), 2u);
    EXPECT_EQ(lobby->floors[0].floorNumber(), 1);
    EXPECT_FALSE(lobby->floors[0].isLocked());
    EXPECT_EQ(lobby->floors[0].starsRequiredToUnlock(), 6);
    ASSERT_EQ(lobby->floors[0].machines()->size(), 1u);
    EXPECT_EQ(lobby->floors[0].machines()->at(0).machineId, 12);
    EXPECT_TRUE(lobby->floors[1].isLocked());
    ASSERT_EQ(lobby->tournamentResults.size(), 1u);
    EXPECT_EQ(lobby->tournamentResults[0].rewardAmount, 5000);
    EXPECT_FALSE(lobby->tournamentResults[0].claimed);
    ASSERT_TRUE(lobby->dailyBonus);
    EXPECT_EQ(lobby->dailyBonus->gameId, 4);
    EXPECT_EQ(lobby->dailyBonus->gameType, 3);
    // The reply's daily bonus holds only a minigame, so a coin figure that was not sent reads as
    // 0.
    EXPECT_EQ(lobby->dailyBonus->coinsToday, 0);
    ASSERT_TRUE(lobby->limitedBonus);
    // The server sends a remaining time, the result holds a point in time: 90 seconds become now
    // plus 90. The equality needs the test clock to stand still between the reading of the reply
    // and this line.
    EXPECT_EQ(lobby->limitedBonus->expDate, clock->wallTime() + std::chrono::seconds(90));

    // Without the optional parts there is nothing to hand on.
    const auto bare =
        answer<LobbyResult>([&](auto done) { Database::loadLobby(owner, {}, done, noError()); }, {});
    // `{}` converts to a null json value, not to an empty object, and the completion is still
    // expected to run for it.
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->floors.empty());
    EXPECT_FALSE(bare->dailyBonus);
    EXPECT_FALSE(bare->limitedBonus);
}

// Sends parts that an ordinary lobby call would hand on and checks that the first-time call drops
// the tournament results and the daily bonus, while floors and the limited bonus still come
// through.
TEST_F(DatabaseRepliesTest, NewPlayerLobbyNeverYieldsResultsOrDailyBonus) {
    auto& user = UserInfo::getInstance();
    // Values that differ from both zero and the reply's figures, so the checks at the end can tell
    // a reset from an untouched field and from a copied one.
    user.lifetimeWinnings = 500;
    user.starCount = 9;
    user.allowSelectAllInviteButton = true;
    const auto reply = json::parse(R"({
        "floors": [{"floor_number": 1}], "alltime_winnings": 77, "star_count": 3, "allow_invite_all": false,
        "tournament_results": [{"rank": 1}], "daily_bonus": {"minigame": {"id": 4}},
        "bonus_limited": {"seconds": 30}})");
    const auto lobby = answer<LobbyResult>(
        [&](auto done) { Database::loadLobbyFirstTimePlayer(owner, {}, done, noError()); }, reply);

    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->floors.size(), 1u);
    EXPECT_TRUE(lobby->tournamentResults.empty());
    EXPECT_FALSE(lobby->dailyBonus);
    EXPECT_TRUE(lobby->limitedBonus);
    // Neither the 500 held before nor the 77 in the reply: the first-time lobby sets the total to
    // zero. The star count likewise goes from 9 to 0 and ignores the 3 that was sent.
    EXPECT_EQ(user.lifetimeWinnings, 0);
    EXPECT_EQ(user.starCount, 0);
    EXPECT_FALSE(user.shouldPopInviteDialog);
    // The reply says `allow_invite_all` is false, yet the flag set above must survive, so this
    // call does not read that field.
    EXPECT_TRUE(user.allowSelectAllInviteButton);
}

// Pins how non-text values turn into text: a number gives its digits, a missing field gives
// "undefined" and an explicit null gives "null".
TEST_F(DatabaseRepliesTest, AccountRepliesReadEveryValueAsText) {
    const auto account =
        answer<AccountResult>([&](auto done) { Database::fetchAccount(owner, "T", done, noError()); },
                              {{"username", "Ann"}, {"fbuid", 0}, {"s", "secret"}});
    ASSERT_TRUE(account);
    EXPECT_EQ(account->userName, "Ann");
    // The reply has no `uid` at all. Code that looks for a missing id has to compare with this
    // word, not with an empty text.
    EXPECT_EQ(account->playerId, "undefined");
    // A zero is a value like any other here and becomes "0"; it is not treated as missing.
    EXPECT_EQ(account->facebookUserId, "0");
    EXPECT_EQ(account->playerSecret, "secret");

    // This call takes the name from `name`, where fetchAccount takes it from `username`. Both
    // fields are sent with different values to show which one is read.
    const auto created = answer<AccountResult>(
        [&](auto done) { Database::submitNameAndFetchAccount(owner, "Bo", "T", done, noError()); },
        {{"name", "Bo"}, {"username", "ignored"}, {"uid", 15}, {"fbuid", "10001"}, {"s", nullptr}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->userName, "Bo");
    EXPECT_EQ(created->playerId, "15");
    EXPECT_EQ(created->playerSecret, "null");
}

// One reply fills typed fields, which convert what they get, and raw json fields, which keep it as
// sent. The checks below show which field is of which kind.
TEST_F(DatabaseRepliesTest, MachineReplyHandsOnTournamentSymbolsAndBets) {
    const auto reply = json::parse(R"({
        "tournament_id": 81.5, "machine_id": "12", "tournament_seconds": 3599,
        "machine_info": {"machine_items": [{"slot_item_id": 1}], "skin_url": "skin.png"},
        "tiers": {"tier_1": 0.01, "tier_2": "0.05", "tier_3": 0.2, "t1_size": 1, "t4_size": 50,
                  "t1_reward": 100000, "t2_reward": "25000"},
        "ranks": [{"id": "15", "fbid": "10001", "name": "Ann", "global_rank": 3, "total_tokens_won": 4500}],
        "leaderboard_count": 87, "color_1": "ff0000", "color_5": "00ff00",
        "sound_set": {"pull": "pull.mp3"}, "objectives": [1, 2], "bets_allowed": [1, "5", 10.9, null]})");
    const auto machine = answer<MachineResult>(
        [&](auto done) { Database::loadMachineInfo(owner, 12, done, noError()); }, reply);

    ASSERT_TRUE(machine);
    // The tournament id is read as a floating-point number, so its fraction survives, while the
    // machine id sent as the text "12" becomes an integer.
    EXPECT_EQ(machine->tournamentId, 81.5);
    EXPECT_EQ(machine->machineId, 12);
    // The items and the skin address are nested under `machine_info`, but the result holds them
    // side by side with the top-level fields.
    EXPECT_EQ(machine->machineItems, json::parse(R"([{"slot_item_id": 1}])"));
    EXPECT_EQ(machine->skinUrl, "skin.png");
    EXPECT_EQ(machine->tournamentSeconds, 3599);
    // Tier n of the reply lands at index n - 1. The text "0.05" is converted and the absent
    // `tier_4` becomes 0, so the array has four entries whatever was sent.
    EXPECT_EQ(machine->tierPercentages, (std::array<double, 4>{0.01, 0.05, 0.2, 0}));
    EXPECT_EQ(machine->tierCounts, (std::array<double, 4>{1, 0, 0, 50}));
    ASSERT_EQ(machine->leaderboardEntries.size(), 1u);
    EXPECT_EQ(machine->leaderboardEntries[0].playerName, "Ann");
    EXPECT_EQ(machine->leaderboardEntries[0].leaderboardTokens, 4500);
    EXPECT_EQ(machine->leaderboardEntryCount, 87);
    // Rewards stay raw json, unlike the percentages above: the number stays a number, "25000"
    // stays text, and tiers that were not sent are null rather than 0.
    EXPECT_EQ(machine->winningTiers, (TierValues{100000, "25000", nullptr, nullptr}));
    // Only the first and fifth colours were sent. The gaps stay as nulls, so a colour's position
    // does not shift when others are missing.
    EXPECT_EQ(machine->machineColors, (std::array<json, 5>{"ff0000", nullptr, nullptr, nullptr, "00ff00"}));
    EXPECT_EQ(machine->soundData, json({{"pull", "pull.mp3"}}));
    EXPECT_EQ(machine->objectiveData, json::array({1, 2}));
    // Each entry becomes an integer: the text "5" is 5, 10.9 loses its fraction and null counts as
    // 0. No entry is dropped, so the list keeps its length and order.
    EXPECT_EQ(machine->betAmounts, (std::vector<std::int64_t>{1, 5, 10, 0}));
}

// Goes around `answer` because it has to look at the request that was sent before replying to it.
TEST_F(DatabaseRepliesTest, SpinReplyHandsOnTheWholeOutcome) {
    const auto reply = json::parse(R"({
        "tournament_id": 81, "wheels": {"1t": 3}, "winnings": 450, "credit_balance": "120450.5",
        "winning_lines": [{"line_number": 1, "spots": [2, 5, 8], "amt": 450}],
        "tiers": {"t1_size": 1, "t2_size": 5, "t1_reward": 100000},
        "ranks": [{"id": "15", "global_rank": 3}], "leaderboard_count": 87, "multiplier_used": 1,
        "minigame": {"id": 12, "type": 1, "multiplier": 3, "options": [{"type": "MULTIPLIER_X3", "amount": 1}]},
        "ad_network": "house", "objectives": {"done": 1}})");
    std::optional<SpinResult> spin;
    Database::pullHandle(
        owner, 12, 9, 25, "MULTIPLIER_NONE", [&](SpinResult value) { spin = std::move(value); }, noError());
    // MULTIPLIER_NONE goes out as id "0". The request field is compared as text.
    EXPECT_EQ(field(0, "multiplier_id"), "0");
    respond(0, signedBody(reply));
    // Both tests that read a SpinResult step time on by a second, where the other tests in the
    // file only drain.
    advance(1.0);

    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->tournamentId, 81);
    EXPECT_TRUE(spin->boughtPull);
    // Doubled braces make nlohmann::json build an object, here {"1t": 3}; a flat list of values
    // would make an array.
    EXPECT_EQ(spin->wheelLayout, json({{"1t", 3}}));
    EXPECT_EQ(spin->winnings, 450);
    ASSERT_EQ(spin->winningBets.size(), 1u);
    EXPECT_EQ(spin->winningBets[0].spots, (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(spin->winningBets[0].amt, 450);
    // The balance arrives as text and keeps its half credit. It is an optional, so this comparison
    // also fails if no balance was handed on.
    EXPECT_EQ(spin->creditBalance, 120450.5);
    // In a spin the tier sizes are raw values and absent tiers are null, while the machine reply
    // above holds the same `t1_size` to `t4_size` fields as doubles with 0 for a gap.
    EXPECT_EQ(spin->tierCounts, (TierValues{1, 5, nullptr, nullptr}));
    EXPECT_EQ(spin->leaderboardEntries.size(), 1u);
    EXPECT_EQ(spin->leaderboardEntryCount, 87);
    EXPECT_EQ(spin->winningTiers[0], 100000);
    EXPECT_EQ(spin->multiplierUsed, 1);
    ASSERT_TRUE(spin->minigame);
    EXPECT_EQ(spin->minigame->gameId, 12);
    EXPECT_EQ(spin->minigame->multiplierValue, 3);
    EXPECT_EQ(spin->adNetwork, "house");
    EXPECT_EQ(spin->objectiveData, json({{"done", 1}}));
    // The spin's balance is the play screen's to show, not the model's to hold.
    EXPECT_TRUE(std::isnan(UserInfo::getInstance().creditBalance));
}

// Covers the sparse reply: a spin that won nothing and carries only its winnings.
TEST_F(DatabaseRepliesTest, SpinWithoutBalanceOrMinigameSaysSo) {
    std::optional<SpinResult> spin;
    Database::pullHandle(
        owner, 12, 9, 25, "MULTIPLIER_X9", [&](SpinResult value) { spin = std::move(value); }, noError());
    // A multiplier type that is not known is sent with the same id as no multiplier at all.
    EXPECT_EQ(field(0, "multiplier_id"), "0");
    respond(0, signedBody({{"winnings", 0}}));
    advance(1.0);
    ASSERT_TRUE(spin);
    // Empty, not 0, so a caller can tell a balance that was not sent from an empty purse. A list
    // without lines, by contrast, comes simply as an empty list.
    EXPECT_FALSE(spin->creditBalance);
    EXPECT_FALSE(spin->minigame);
    EXPECT_FALSE(spin->adNetwork);
    EXPECT_TRUE(spin->winningBets.empty());
}

TEST_F(DatabaseRepliesTest, LeaderboardRefreshHandsOnTiersRowsAndTimes) {
    const auto board = answer<LeaderboardResult>(
        [&](auto done) { Database::refreshLeaderboard(owner, 81, done, noError()); },
        json::parse(R"({"tiers": {"t3_size": 20, "t4_reward": 1000}, "ranks": [{"id": "1"}, {"id": "2"}],
                        "leaderboard_count": 2, "tournament_id": 81, "tournament_seconds": 60})"));
    ASSERT_TRUE(board);
    // Only tier 3 has a size in the reply, and it must land at index 2 with nulls around it, not
    // at the front.
    EXPECT_EQ(board->tierCounts, (TierValues{nullptr, nullptr, 20, nullptr}));
    EXPECT_EQ(board->leaderboardEntries.size(), 2u);
    EXPECT_EQ(board->leaderboardEntryCount, 2);
    EXPECT_EQ(board->winningTiers[3], 1000);
    // The reply holds no refresh interval, and a missing one reads as 0.
    EXPECT_EQ(board->refreshInterval, 0);
    EXPECT_EQ(board->tournamentId, 81);
    EXPECT_EQ(board->tournamentSeconds, 60);
}

TEST_F(DatabaseRepliesTest, ProductRowsCarryTheTypeAskedFor) {
    // One reply serves both calls below. Its first row names a type that contradicts the powerup
    // request and its second row names none.
    const auto reply = json::parse(R"({"products": [
        {"package_id": "x4.small", "item_amount": "5", "itc_dollar": "$0.99", "product_type": "CREDITS"},
        {"package_id": "x4.big", "item_amount": 20}]})");
    const auto powerups = answer<std::vector<ProductInformation>>(
        [&](auto done) {
            Database::fetchProductIdentifiersForPowerup(owner, "MULTIPLIER_X4", done, noError());
        },
        reply);
    ASSERT_TRUE(powerups);
    ASSERT_EQ(powerups->size(), 2u);
    EXPECT_EQ((*powerups)[0].productId, "x4.small");
    EXPECT_EQ((*powerups)[0].itemAmount, 5);
    EXPECT_EQ((*powerups)[0].itunesCost, "$0.99");
    // The row itself says CREDITS; the type asked for wins over it.
    EXPECT_EQ((*powerups)[0].productType, "MULTIPLIER_X4");
    EXPECT_EQ((*powerups)[1].productType, "MULTIPLIER_X4");

    const auto credits = answer<std::vector<ProductInformation>>(
        [&](auto done) { Database::fetchProductIdentifiersForCredits(owner, done, noError()); }, reply);
    ASSERT_TRUE(credits);
    // Checks the row without a type of its own, so the value can only have come from the kind of
    // request.
    EXPECT_EQ((*credits)[1].productType, "CREDITS");
}

// A refused receipt is an ordinary reply: it reaches the completion with `success` false, not the
// error handler.
TEST_F(DatabaseRepliesTest, ReceiptReplies) {
    auto& user = UserInfo::getInstance();
    user.creditBalance = 700;
    const auto refused = answer<ReceiptResult>(
        [&](auto done) { Database::verifyAppleReceipt(owner, "r", done, noError()); },
        {{"success", false}, {"product_id", "credits.small"}, {"product_type", "CREDITS"}});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(refused->productId, "credits.small");
    EXPECT_EQ(refused->productType, "CREDITS");
    // A refusal without a balance leaves the player's credits alone.
    EXPECT_EQ(user.creditBalance, 700);

    // One that carries balance and stocks still writes both, whatever `success` says.
    answer<ReceiptResult>(
        [&](auto done) { Database::verifyGooglePlayReceipt(owner, "d", "s", done, noError()); },
        json::parse(
            R"({"success": 0, "credit_balance": 650, "multipliers": [{"multiplier_id": 4, "amount": 2}]})"));
    // The refusal, sent as the number 0, still replaces the 700 held so far with the 650 it
    // carries.
    EXPECT_EQ(user.creditBalance, 650);
    // Multiplier id 4 is the X5 stock, as id 1 is the X2 stock in the powerup test below.
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X5"), 2);
}

TEST_F(DatabaseRepliesTest, BonusAndRewardCompletions) {
    // The flag comes as 1 and the balance as text; the result has to hold true and the number
    // 1500.
    const json reply = {{"credits_given", 1}, {"credit_balance", "1500"}, {"credit_amount", 300}};
    const auto bonus = answer<CreditBonusResult>(
        [&](auto done) { Database::collectCreditBonus(owner, done, noError()); }, reply);
    ASSERT_TRUE(bonus);
    EXPECT_TRUE(bonus->creditsGiven);
    EXPECT_EQ(bonus->creditBalance, 1500);
    EXPECT_EQ(bonus->creditAmount, 300);

    // This completion takes two arguments, so it cannot go through `answer`, which hands on a
    // single value.
    std::optional<std::pair<bool, std::int64_t>> rated;
    Database::collectRateReward(
        owner,
        [&](bool given, std::int64_t balance) {
            rated = {given, balance};
        },
        noError());
    respond(lastIndex(), signedBody({{"credits_given", ""}, {"credit_balance", 1600}}));
    drain();
    // An empty text counts as false, yet the balance beside it is still handed on. An empty
    // optional equals no value, so this line also fails if the completion never ran.
    EXPECT_EQ(rated, (std::pair<bool, std::int64_t>{false, 1600}));

    std::optional<std::int64_t> prize;
    Database::collectTournamentReward(
        owner, 81, [&](std::int64_t balance) { prize = balance; }, noError());
    respond(lastIndex(), signedBody({{"credit_balance", 9000}}));
    drain();
    EXPECT_EQ(prize, 9000);
    // The prize call gives its 9000 to the completion alone. The model keeps the 1600 that the
    // rate reward wrote, so showing or storing the new balance is left to the caller.
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1600);
}

// Checks that the bonus figures are read from inside `daily_bonus`, while the new balance comes
// from the top level of the reply.
TEST_F(DatabaseRepliesTest, DailySpinResultCarriesOnlyTheFigures) {
    std::optional<DailyBonusInfo> daily;
    std::int64_t balance = 0;
    Database::submitDailyBonusResults(
        owner, 6, MinigameRewards{},
        [&](bool, std::int64_t newBalance, DailyBonusInfo info) {
            balance = newBalance;
            daily = std::move(info);
        },
        noError());
    respond(0, signedBody(json::parse(R"({"credit_balance": 2500, "daily_bonus": {"coins_today": 100,
        "coins_tomorrow": 200, "coins_per_friend": 10, "friend_count": "3", "day_count": 2, "friend_max": 20,
        "minigame": {"id": 9}}})")));
    drain();
    ASSERT_TRUE(daily);
    EXPECT_EQ(balance, 2500);
    // The reply does carry a minigame with id 9. The result of a finished daily spin must not pass
    // it on, so the id keeps its zero.
    EXPECT_EQ(daily->gameId, 0);
    EXPECT_EQ(daily->coinsToday, 100);
    EXPECT_EQ(daily->coinsTomorrow, 200);
    EXPECT_EQ(daily->coinsPerFriend, 10);
    EXPECT_EQ(daily->friendCount, 3);
    EXPECT_EQ(daily->dayCount, 2);
    EXPECT_EQ(daily->friendMax, 20);
}

TEST_F(DatabaseRepliesTest, SocialAndDeveloperCompletionsPassValuesAsSent) {
    const auto excluded =
        answer<json>([&](auto done) { Database::loadRecentlyInvitedFriends(owner, done, noError()); },
                     {{"exclude_ids", {"111", 222}}});
    // The text "111" and the number 222 keep their own types, so a caller that compares ids has to
    // expect both.
    EXPECT_EQ(excluded, json({"111", 222}));

    const auto assets = answer<MachineAssetsResult>(
        [&](auto done) { Database::adminCheckMachineAssets(owner, 12, done, noError()); },
        {{"machine_id", 12}, {"items", {"a.png"}}, {"sound_set", {{"pull", "p.mp3"}}}});
    ASSERT_TRUE(assets);
    EXPECT_EQ(assets->machineId, 12);
    EXPECT_EQ(assets->items, json({"a.png"}));
    EXPECT_EQ(assets->soundSet, json({{"pull", "p.mp3"}}));
}

TEST_F(DatabaseRepliesTest, TokenRefreshKeepsTheStoredTokenUnlessANewOneCame) {
    store("FBAccessTokenKey", "OLD");
    // Four replies without a usable token: missing, empty, null and a number. Unlike the account
    // replies, the 42 is not turned into text. Each must leave the stored token as it was.
    for (const json& reply : {json::object(), json{{"access_token", ""}}, json{{"access_token", nullptr}},
                              json{{"access_token", 42}}}) {
        answer<bool>([&](auto done) { Database::refreshFacebookAccessToken(owner, done, noError()); }, reply);
        EXPECT_EQ(DataStore::readText("FBAccessTokenKey"), "OLD") << reply.dump();
    }
    const auto done = answer<bool>([&](auto d) { Database::refreshFacebookAccessToken(owner, d, noError()); },
                                   {{"access_token", "NEW"}});
    EXPECT_EQ(done, true);
    EXPECT_EQ(DataStore::readText("FBAccessTokenKey"), "NEW");
    // The token goes to the protected store, never the plain one.
    EXPECT_EQ(credentials->read("FBAccessTokenKey"), "NEW");
}

TEST_F(DatabaseRepliesTest, PowerupCountsSkipUnknownIdsAndKeepUnlistedTypes) {
    auto& user = UserInfo::getInstance();
    // X3 is not in the reply below, so its 7 must outlast the update.
    user.setPowerupInventoryAmount(7, "MULTIPLIER_X3");
    answer<bool>(
        [&](auto done) { Database::reloadBalance(owner, done, noError()); },
        json::parse(
            R"({"multipliers": [{"multiplier_id": 1, "amount": "5"}, {"multiplier_id": 0, "amount": 9},
                                                 {"multiplier_id": 5, "amount": 9}, {"amount": 9}]})"));
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X2"), 5);
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X3"), 7);
    // 12 is the 5 just read plus the 7 already held. The three entries of 9, with id 0, id 5 and
    // no id, must not have been counted anywhere.
    EXPECT_EQ(user.powerupInventoryTotalCount(), 12);
    // One event for the whole list, not one for each entry.
    EXPECT_EQ(events.types(), std::vector<std::string>{"MULTIPLIER_COUNT_UPDATE"});

    // An empty list changes no count but still announces; no list announces nothing.
    events.raised.clear();
    answer<bool>([&](auto done) { Database::reloadBalance(owner, done, noError()); },
                 {{"multipliers", json::array()}});
    EXPECT_EQ(user.powerupInventoryTotalCount(), 12);
    EXPECT_EQ(events.types(), std::vector<std::string>{"MULTIPLIER_COUNT_UPDATE"});
    events.raised.clear();
    answer<bool>([&](auto done) { Database::reloadBalance(owner, done, noError()); }, json::object());
    EXPECT_TRUE(events.raised.empty());
}

TEST_F(DatabaseRepliesTest, CreditBonusTimerMovesOnlyForANonZeroNumber) {
    auto& user = UserInfo::getInstance();
    user.setSecondsUntilNextCreditBonus(300);
    // Zero, a text that is no number and null all count as no news, so the running timer of 300
    // seconds is kept.
    for (const json& seconds : {json(0), json("soon"), json(nullptr)}) {
        answer<CreditBonusResult>([&](auto done) { Database::collectCreditBonus(owner, done, noError()); },
                                  {{"bonus_seconds_remaining", seconds}});
        EXPECT_EQ(user.secondsUntilNextCreditBonus(), 300) << seconds.dump();
    }
    answer<CreditBonusResult>([&](auto done) { Database::collectCreditBonus(owner, done, noError()); },
                              {{"bonus_seconds_remaining", "120.9"}});
    // A number sent as text is accepted and its fraction is cut off, not rounded: "120.9" gives
    // 120.
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 120);
    // The limited bonus never touches it.
    answer<CreditBonusResult>([&](auto done) { Database::collectCreditBonusLimited(owner, done, noError()); },
                              {{"bonus_seconds_remaining", 5}});
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 120);
}

TEST_F(DatabaseRepliesTest, HeldBundleSaleIsKeptUntilItExpires) {
    auto& user = UserInfo::getInstance();
    // Loads a lobby whose bundle always has 60 seconds to run and a discount of 80, so the steps
    // below differ only in id and contents.
    const auto lobbyWith = [&](const char* id, json contents) {
        answer<LobbyResult>(
            [&](auto done) { Database::loadLobby(owner, {}, done, noError()); },
            {{"bundle_package",
              {{"bundle_id", id}, {"expiration", 60}, {"contents", contents}, {"discount", 80}}}});
    };
    lobbyWith("first", {{"CREDITS", 1000}, {"MULTIPLIER_X2", 3}});
    ASSERT_TRUE(user.bundleSale);
    EXPECT_EQ(user.bundleSale->contents().size(), 2u);
    EXPECT_DOUBLE_EQ(user.bundleSale->discount(), 0.8) << "sent in percent, held as the fraction";
    EXPECT_EQ(user.bundleSale->secondsRemaining(), 60);

    // The first sale still has its 60 seconds left, so a newer offer is ignored, though it is
    // valid itself.
    lobbyWith("second", {{"CREDITS", 5}});
    EXPECT_EQ(user.bundleSale->bundleId(), "first");

    // Two seconds past the first sale's 60, so the next lobby finds it expired.
    clock->advance(62);
    lobbyWith("third", json::object());
    EXPECT_FALSE(user.bundleSale) << "an expired sale goes, an empty one does not replace it";
    // With no sale held any more, the next one that has contents is taken up.
    lobbyWith("fourth", {{"CREDITS", 5}});
    ASSERT_TRUE(user.bundleSale);
    EXPECT_EQ(user.bundleSale->bundleId(), "fourth");
}

TEST_F(DatabaseRepliesTest, WinningsTotalSaturatesInsteadOfWrapping) {
    auto& user = UserInfo::getInstance();
    // Ten below the largest value, so the 50 won would pass it by 40. Signed overflow is undefined
    // in C++, so the total has to be capped before the addition, not corrected after it.
    user.lifetimeWinnings = std::numeric_limits<std::int64_t>::max() - 10;
    Database::pullHandle(
        owner, 12, 9, 25, "MULTIPLIER_NONE", [](SpinResult) {}, noError());
    respond(0, signedBody({{"winnings", 50}}));
    drain();
    EXPECT_EQ(user.lifetimeWinnings, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
