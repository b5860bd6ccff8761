/*
 * Checks that the game's records are built correctly from replies shaped like the server's: floors
 * and machines, tournament results, winning lines, leaderboard rows, minigames, products and
 * sales. Each test parses a JSON text, passes a part of it to the record's own factory and
 * compares the fields. The samples mix numbers, numeric texts, nulls and missing keys on purpose,
 * because the factories have to accept them all. The reward totals and the multiplier table, which
 * are not read from a reply, are checked at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DailyBonusInfo.h"
#include "InAppPurchaseManager/ProductInformation.h"
#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/TournamentResultInfo.h"
#include "LimitedBonusInfo.h"
#include "MinigameInfo.h"
#include "MinigameRewards.h"
#include "Multipliers/MultiplierDefinitions.h"
#include "PurchaseBundle/BundleInfo.h"
#include "Tower/FloorInfo.h"
#include "WinningBetData.h"
#include "common/SingletonAccess.h"
#include "engine/runtime/Clock.h"

namespace {

using nlohmann::json;

// The second floor comes without a "machines" key, and the first machine's stars arrive as true,
// "1" and false, so the loose reading of lists and flags is checked along with the values.
TEST(ReplyRecordsTest, LobbyShapedReplyBuildsFloorsMachinesAndResults) {
    const json reply = json::parse(R"({
        "floors": [
            {"floor_number": 1, "locked": 0, "stars_required": "6", "machines": [
                {"machine_id": 12, "sort_order": 2, "credit_target": 5000, "prize_set_quantity": 3,
                 "stars": 2, "star_1": true, "star_2": "1", "star_3": false}
            ]},
            {"floor_number": 2, "locked": true, "stars_required": 12}
        ],
        "tournament_results": [
            {"rank": 3, "tier": 2, "reward_amount": 5000000000, "machine_id": 12, "tournament_id": 77,
             "users_played": 40, "seconds_since_end": 90, "claimed": 0}
        ]
    })");
    std::vector<FloorInfo> floors;
    for (const auto& floor : reply["floors"]) {
        // The factory returns an optional. Calling value() on an empty one throws, so a refused
        // floor fails the test here rather than later.
        floors.push_back(FloorInfo::fromReply(floor).value());
    }
    ASSERT_EQ(floors.size(), 2u);
    EXPECT_EQ(floors[0].floorNumber(), 1);
    EXPECT_FALSE(floors[0].isLocked());
    EXPECT_EQ(floors[0].starsRequiredToUnlock(), 6);
    ASSERT_TRUE(floors[0].machines().has_value());
    const auto& machine = floors[0].machines()->at(0);
    EXPECT_EQ(machine.machineId, 12);
    // The image path is not in the reply; it is made from the machine's id, 12.
    EXPECT_EQ(machine.lobbyImage, "12/lobby-hd.png");
    EXPECT_DOUBLE_EQ(machine.creditTarget, 5000);
    EXPECT_EQ(machine.starCount, 2);
    EXPECT_TRUE(machine.hasStar1);
    EXPECT_TRUE(machine.hasStar2);
    EXPECT_FALSE(machine.hasStar3);
    EXPECT_TRUE(floors[1].isLocked());
    // A missing list gives an empty list, not an absent one. The difference matters because an
    // absent list is the state after destroy().
    EXPECT_TRUE(floors[1].machines()->empty());

    // Destroying a floor drops its machine list altogether, and doing so on a floor that never had
    // one must work as well.
    floors[0].destroy();
    EXPECT_FALSE(floors[0].machines().has_value());
    FloorInfo ground(0, std::nullopt, false, 0);
    ground.destroy();
    EXPECT_FALSE(ground.machines().has_value());

    const auto result = TournamentResultInfo::fromReply(reply["tournament_results"][0]).value();
    EXPECT_EQ(result.rank, 3);
    EXPECT_EQ(result.tier, 2);
    // The amount is above the 32-bit range, so the field has to be 64 bits wide on the whole way
    // from the reply.
    EXPECT_EQ(result.rewardAmount, 5000000000);
    EXPECT_EQ(result.tournamentId, 77);
    EXPECT_EQ(result.usersPlayed, 40);
    EXPECT_EQ(result.secondsSinceEnd, 90);
    EXPECT_FALSE(result.claimed);
}

// The same fields appear once as number and once as text, such as the ids 15 and "16", and the
// spots hold a text among numbers; the records must come out alike.
TEST(ReplyRecordsTest, SpinShapedReplyBuildsLinesRowsAndMinigame) {
    const json reply = json::parse(R"({
        "winning_lines": [{"line_number": 4, "spots": [1, "5", 9], "amt": 2500}],
        "ranks": [
            {"id": 15, "fbid": 100000000000000017, "name": "Ann", "global_rank": "2", "total_tokens_won": 9000000000},
            {"id": "16", "fbid": null, "global_rank": 3}
        ],
        "minigame": {"id": 31, "type": 2, "multiplier": 3,
                     "options": [{"type": "CREDITS", "amount": 500}, {"type": "MULTIPLIER_X3", "amount": "2"}]}
    })");
    const auto line = WinningBetData::fromReply(reply["winning_lines"][0]);
    EXPECT_EQ(line.lineNumber, 4);
    EXPECT_EQ(line.spots, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(line.amt, 2500);

    const auto ann = LeaderboardEntryData::fromReply(reply["ranks"][0]);
    EXPECT_EQ(ann.playerId, "15");
    // A double cannot hold this id: near 10^17 its steps are 16 wide, so it would end in 16
    // instead of 17 and point to another player.
    EXPECT_EQ(ann.facebookUserId, "100000000000000017");  // 18 digits, kept exactly
    EXPECT_EQ(ann.playerName, "Ann");
    EXPECT_EQ(ann.leaderboardRank, 2);
    EXPECT_EQ(ann.leaderboardTokens, 9000000000);
    EXPECT_TRUE(ann.hasBeenUpdated);
    EXPECT_FALSE(ann.isDummy);
    const auto nameless = LeaderboardEntryData::fromReply(reply["ranks"][1]);
    // A missing name and a null social id both become none, not the words "undefined" or "null".
    EXPECT_FALSE(nameless.playerName.has_value());
    EXPECT_FALSE(nameless.facebookUserId.has_value());

    const auto minigame = MinigameInfo::fromReply(reply["minigame"]).value();
    EXPECT_EQ(minigame.gameId, 31);
    EXPECT_EQ(minigame.gameType, 2);
    EXPECT_EQ(minigame.multiplierValue, 3);
    ASSERT_TRUE(minigame.options.has_value());
    // Options keep the order of the reply, and the text "2" becomes the number 2.
    EXPECT_EQ(*minigame.options, (std::vector<MinigameOption>{{"CREDITS", 500}, {"MULTIPLIER_X3", 2}}));

    // A daily bonus built from a minigame takes over the game's data but has no coin figures yet;
    // they start at 0 and are read separately, by figuresFromReply below.
    const DailyBonusInfo daily(minigame);
    EXPECT_EQ(daily.gameId, 31);
    EXPECT_EQ(daily.coinsToday, 0);
    const DailyBonusInfo empty;
    EXPECT_EQ(empty.gameId, 0);
    EXPECT_FALSE(empty.options.has_value());
    const auto figures = DailyBonusInfo::figuresFromReply(
        json::parse(R"({"coins_today": 100, "coins_tomorrow": 200, "coins_per_friend": 10,
                        "friend_count": 4, "day_count": 2, "friend_max": 50})"));
    EXPECT_EQ(figures.coinsToday, 100);
    EXPECT_EQ(figures.coinsTomorrow, 200);
    EXPECT_EQ(figures.coinsPerFriend, 10);
    EXPECT_EQ(figures.friendCount, 4);
    EXPECT_EQ(figures.dayCount, 2);
    EXPECT_EQ(figures.friendMax, 50);
}

// The product type is passed in by the caller, as the row does not hold it. The price text keeps
// its currency sign, and the item price, absent from the row, stays none instead of becoming 0.
TEST(ReplyRecordsTest, ProductRowsKeepTheirTexts) {
    const auto product = ProductInformation::fromReply(
        json::parse(R"({"package_id": "credits_1", "item_amount": "25000", "itc_dollar": "$0.99"})"),
        "CREDITS");
    EXPECT_EQ(product.productId, "credits_1");
    EXPECT_EQ(product.itemAmount, 25000);
    EXPECT_EQ(product.productType, "CREDITS");
    EXPECT_EQ(product.itunesCost, "$0.99");
    EXPECT_FALSE(product.itemPrice.has_value());
}

TEST(BundleInfoTest, CountsDownOnTheClockAndIgnoresASaleWithoutContents) {
    // A clock moved by hand makes the countdown exact and spares the test any real waiting. The
    // bundle gets the same clock, so advancing it here shows in the bundle at once.
    auto clock = std::make_shared<engine::ManualClock>();
    const auto bundle = BundleInfo::fromReply(
        json::parse(R"({"bundle_id": "sale_1", "expiration": 200, "discount": 0.8, "itc_dollar": "$4.99",
                        "contents": {"CREDITS": 100000, "MULTIPLIER_X2": "5"}})"),
        clock);
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(bundle->bundleId(), "sale_1");
    EXPECT_DOUBLE_EQ(bundle->discount(), 0.8);
    EXPECT_EQ(bundle->itunesCost(), "$4.99");
    EXPECT_FALSE(bundle->hasBeenPresentedModally);
    ASSERT_EQ(bundle->contents().size(), 2u);
    // The JSON library keeps object keys sorted by name, so CREDITS comes before MULTIPLIER_X2
    // whatever their order in the text.
    EXPECT_EQ(bundle->contents()[1].productType(), "MULTIPLIER_X2");
    EXPECT_DOUBLE_EQ(bundle->contents()[1].itemAmount(), 5);

    EXPECT_EQ(bundle->secondsRemaining(), 200);
    clock->advance(199.5);
    // After 199.5 seconds 0.5 remain, which is cut to 0, so 0 already shows shortly before the
    // end.
    EXPECT_EQ(bundle->secondsRemaining(), 0);
    clock->advance(1.0);
    EXPECT_EQ(bundle->secondsRemaining(), 0);  // cut toward zero: -0.5 reads 0
    clock->advance(0.6);
    // In all 201.1 seconds have passed, leaving -1.1, which is cut to -1. The count goes on below
    // zero after the end, so a reading of 0 alone does not prove that a sale is over.
    EXPECT_EQ(bundle->secondsRemaining(), -1);

    // Empty, missing and mistyped contents all lead to no sale at all, rather than to one with
    // nothing in it.
    EXPECT_FALSE(
        BundleInfo::fromReply(json::parse(R"({"bundle_id": "x", "contents": {}})"), clock).has_value());
    EXPECT_FALSE(BundleInfo::fromReply(json::parse(R"({"bundle_id": "x"})"), clock).has_value());
    EXPECT_FALSE(
        BundleInfo::fromReply(json::parse(R"({"bundle_id": "x", "contents": 5})"), clock).has_value());

    // The remaining seconds are turned into a fixed point in time on the given clock, so the
    // moment of construction matters.
    const LimitedBonusInfo limited(30, *clock);
    EXPECT_EQ(limited.expDate, clock->wallTime() + std::chrono::seconds(30));
}

TEST(MinigameRewardsTest, ObjectHoldsExactlyTheFiveRewardKeys) {
    MinigameRewards rewards;
    // All five keys are present from the start with the value 0, so a reader of the object need
    // not handle a missing one.
    EXPECT_EQ(rewards.toObject(), json::parse(R"({"CREDITS": 0, "MULTIPLIER_X2": 0, "MULTIPLIER_X3": 0,
                                                  "MULTIPLIER_X4": 0, "MULTIPLIER_X5": 0})"));
    rewards.credits = 5000000000;
    rewards.multiplierX4 = 2;
    const auto object = rewards.toObject();
    // Setting two of the rewards must change values alone, not add keys. The credits are above the
    // 32-bit range to show that they are not cut.
    EXPECT_EQ(object.size(), 5u);
    EXPECT_EQ(object["CREDITS"], 5000000000);
    EXPECT_EQ(object["MULTIPLIER_X4"], 2);
    EXPECT_EQ(rewards.toDict().at("MULTIPLIER_X4"), 2);
}

// A row's id is one less than its factor: id 1 is MULTIPLIER_X2 and id 3 is MULTIPLIER_X4. Mixing
// up the two lookups would therefore return a neighbouring row instead of failing.
TEST(MultiplierDefinitionsTest, LooksUpRowsByIdTypeAndFactor) {
    const auto& table = MultiplierDefinitions::getInstance();
    const auto* x4 = table.getMultiplierByString("MULTIPLIER_X4");
    // The fields are read through this pointer below, so the test must stop here if the row is not
    // found.
    ASSERT_NE(x4, nullptr);
    EXPECT_EQ(x4->multiplierId, 3);
    EXPECT_EQ(x4->multiplierFactor, 4);
    EXPECT_EQ(x4->actionVerb, "quadrupled");
    EXPECT_EQ(table.getMultiplierById(1)->multiplierString, "MULTIPLIER_X2");
    EXPECT_EQ(table.getMultiplierByFactor(5)->actionVerb, "quintupled");
    // Factor 1, id 0 and MULTIPLIER_NONE have no row. These lookups answer with a null pointer, so
    // callers have to test the result before using it.
    EXPECT_EQ(table.getMultiplierByFactor(1), nullptr);
    EXPECT_EQ(table.getMultiplierById(0), nullptr);
    EXPECT_EQ(table.getMultiplierByString("MULTIPLIER_NONE"), nullptr);
    EXPECT_EQ(MultiplierDefinitions::multiplierStringFromId(2), "MULTIPLIER_X3");
    // The static lookup returns a text by value and reports an unknown id as none, not as a null
    // pointer.
    EXPECT_FALSE(MultiplierDefinitions::multiplierStringFromId(5).has_value());
    // The table is reached through getInstance(); constructing another one with a null argument
    // throws.
    EXPECT_THROW(MultiplierDefinitions second(nullptr), InvalidSingletonAccess);
}

}  // namespace
