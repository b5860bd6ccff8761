/*
 * Follows the objectives of one visit to a machine, from the server's JSON to the stars and popups
 * the player gets. The entry reply fills an ObjectiveInfo, each spin's reply updates it, and the
 * evaluation after the stop marks the stars just earned and returns the popups. The update has to
 * come first, because the evaluation judges the amounts it wrote. Stars 1, 2 and 3 are the credit,
 * reel and collection stars. Closing the dialog clears the just-earned marks and tells what to
 * move on to, one thing per close.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "SlotMachine/ItemData.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveReply.h"
#include "quests/QuestType.h"
#include "quests/StarEvaluation.h"

namespace {

using nlohmann::json;

// Symbols that may become reel items. Progress for an id missing here, such as 99 in the entry
// test, makes no item, and an item takes its picture name from this list.
const std::vector<ObjectiveReply::CollectableSymbol> kSymbols = {{11, "cherry"}, {12, "bell"}, {13, "seven"}};

// One visit: the machine-load objectives, then each spin as reply, stop and evaluation.
struct Visit {
    // With the defaults no floor can open: the three stars of a machine bring the count to 3 at
    // most, far from 100.
    explicit Visit(const json& onEntry, int starCount = 0, int starsToUnlock = 100)
        : info(starCount, starsToUnlock) {
        ObjectiveReply::fillOnEntry(info, onEntry, kSymbols);
    }

    // The reply's update gives a value only when the spin won a collection piece. That is how the
    // evaluation learns of the piece, so the two calls can't change places.
    std::vector<QuestInfo> spin(const json& objectives, std::int64_t win) {
        winOnly = ObjectiveReply::updateOnSpin(info, objectives);
        return StarEvaluation::afterSpin(info, winOnly.has_value(), win);
    }

    ObjectiveInfo info;
    std::optional<WinOnlyInfo> winOnly;
};

TEST(ObjectiveRecordsTest, EntryReadsNumbersAndNumericTextAndBuildsOneDefinitionPerCollectableSymbol) {
    Visit visit(json::parse(R"({
        "credits_won": "80", "credit_target": 100.0, "win_only_quantity": "3", "win_only_target": 20,
        "prize_order": [7, "3", 19], "puzzle_row_size": "5",
        "reel_item_progress": [
            {"slot_item_id": 12, "quantity": "2", "target": "4"},
            {"slot_item_id": 12, "quantity": 3, "target": 4},
            {"slot_item_id": 11, "quantity": 9, "target": 0},
            {"slot_item_id": 99, "quantity": 1, "target": 5},
            {"slot_item_id": "13", "quantity": 0, "target": 6}
        ],
        "s1": "1", "s2": 2, "s3": true
    })"));
    const auto& info = visit.info;
    // The credits come as text and their target as 100.0; both read as whole numbers, and so does
    // the "3" inside the prize order.
    EXPECT_EQ(info.machineCreditsWon, 80);
    EXPECT_EQ(info.machineCreditsWonTarget, 100);
    EXPECT_EQ(info.machineWinOnlyCount, 3);
    EXPECT_EQ(info.machineWinOnlyTarget, 20);
    EXPECT_EQ(info.collectionPieceOrder, (std::vector<int>{7, 3, 19}));
    EXPECT_EQ(info.puzzlePiecesPerRow, 5);
    // Only "1" holds a star; 2 and true do not. Held stars are never just earned.
    EXPECT_TRUE(info.earnedCreditStar());
    EXPECT_FALSE(info.earnedReelStar());
    EXPECT_FALSE(info.earnedCollectionStar());
    EXPECT_FALSE(info.anyJustEarnedStar());

    // In the machine's symbol order, the doubled symbol once, no target-0 or unknown symbol.
    const auto& items = info.reelItemDefinitions->reelItemArray;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, 12);
    EXPECT_EQ(items[0].imageURLFilenameLocal, "bell");
    // Symbol 12 is listed twice, with 2 and then 3. The second entry updates the item made by the
    // first, so 3 becomes the count and 2 the previous one.
    EXPECT_EQ(items[0].inventory, 3);
    EXPECT_EQ(items[0].inventoryPrevious, 2);
    EXPECT_EQ(items[0].inventoryRequirement, 4);
    EXPECT_EQ(items[1].itemId, 13);
    EXPECT_EQ(items[1].inventoryRequirement, 6);
}

TEST(ObjectiveRecordsTest, OnlyOrdinarySymbolsOfTheMachineBecomeReelItems) {
    const auto items = ItemData::listFromReply(3, json::parse(R"([
        {"slot_item_id": 11, "image_url": "3/cherry.png"},
        {"slot_item_id": 12, "image_url": "3/scatter.png", "scatter": true},
        {"slot_item_id": 13, "image_url": "3/bonus.png", "minigame": true},
        {"slot_item_id": 14, "image_url": "3/chest.png", "win_only": true},
        {"slot_item_id": 15, "image_url": "3/bell.png"}
    ])"));
    // A symbol marked scatter, minigame or win_only is left out, which drops 12, 13 and 14. The
    // picture name loses its folder and extension: "3/cherry.png" becomes "cherry".
    const auto symbols = ObjectiveReply::collectableSymbols(items);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].itemId, 11);
    EXPECT_EQ(symbols[0].imageURLFilenameLocal, "cherry");
    EXPECT_EQ(symbols[1].itemId, 15);

    ObjectiveInfo info(0, 10);
    // The reply has progress and a target for 14, but that symbol was filtered out above, so only
    // 15 becomes an item.
    ObjectiveReply::fillOnEntry(info, json::parse(R"({"reel_item_progress": [
        {"slot_item_id": 14, "quantity": 1, "target": 3}, {"slot_item_id": 15, "quantity": 1, "target": 3}]})"),
                                symbols);
    ASSERT_EQ(info.reelItemDefinitions->reelItemArray.size(), 1u);
    EXPECT_EQ(info.reelItemDefinitions->reelItemArray[0].itemId, 15);
}

TEST(ObjectiveRecordsTest, OddRepliesReadAsZeroWithoutThrowing) {
    // Four wrong shapes: no object, a list in its place, members of the wrong type, and list
    // elements that are no usable records. Each is read once as the entry and once as a spin.
    for (const auto* text : {R"(null)", R"([])", R"({"prize_order": 5, "reel_item_progress": {"a": 1}})",
                             R"({"reel_item_progress": [null, 3, {"slot_item_id": "x", "target": "y"}]})"}) {
        SCOPED_TRACE(text);
        Visit visit(json::parse(text));
        EXPECT_TRUE(visit.info.collectionPieceOrder.empty());
        EXPECT_TRUE(visit.info.reelItemDefinitions->reelItemArray.empty());
        // The win of 10 must not raise a credit popup when the reply gives no target.
        EXPECT_TRUE(visit.spin(json::parse(text), 10).empty());
    }
}

// One spin after one entry. The star numbers are in ascending order, as the loop below collects
// them, and the popup types in the order they are returned. `piece` is whether a collection piece
// was won, with or without its star.
struct SpinCase {
    const char* name;
    const char* entry;
    const char* spin;
    std::int64_t win;
    std::vector<int> justEarnedStars;
    std::vector<int> popupTypes;
    bool piece;
};

// Credit cases turn on the span from the total less the win up to the total. With a target of 100,
// 100 - 20 = 80 up to 100 reaches it and earns star 1; 10 up to 30 only raises a popup; 120 up to
// 150 starts past it and does neither. With a win of 0 there is no span and no popup.
TEST(ObjectiveRecordsTest, StarEvaluationAfterTheStop) {
    // A won piece earns star 3 when the count lands on the target: 20 of 20 does, 21 of 20 does
    // not. Star 2 needs all reel items at their targets: symbol 11 goes from 3 to 5 of 4, while 12
    // already has 5 of 5 and counts though the spin leaves it out. An empty list of items is not a
    // finished one, so it earns no star.
    const std::vector<SpinCase> cases = {
        {"credits cross the target exactly",
         R"({"credits_won": 80, "credit_target": 100})",
         R"({"credits_won": 100, "credit_target": 100})",
         20,
         {1},
         {QuestType::CREDIT_GOAL},
         false},
        {"credits below the target",
         R"({"credits_won": 10, "credit_target": 100})",
         R"({"credits_won": 30, "credit_target": 100})",
         20,
         {},
         {QuestType::CREDIT_GOAL},
         false},
        {"a losing spin raises no credit popup",
         R"({"credits_won": 10, "credit_target": 100})",
         R"({"credits_won": 30, "credit_target": 100})",
         0,
         {},
         {},
         false},
        {"credits already past the target",
         R"({"credits_won": 120, "credit_target": 100})",
         R"({"credits_won": 150, "credit_target": 100})",
         30,
         {},
         {},
         false},
        {"credit star held on entry",
         R"({"credits_won": 80, "credit_target": 100, "s1": 1})",
         R"({"credits_won": 120, "credit_target": 100})",
         40,
         {},
         {},
         false},
        {"the last piece earns the collection",
         R"({"win_only_quantity": 19, "win_only_target": 20})",
         R"({"win_only_quantity": 20, "win_only_target": 20, "won_win_only": true})",
         0,
         {3},
         {},
         true},
        {"a piece beyond the target earns nothing",
         R"({"win_only_quantity": 20, "win_only_target": 20})",
         R"({"win_only_quantity": 21, "win_only_target": 20, "won_win_only": 1})",
         0,
         {},
         {},
         true},
        {"a piece without the star",
         R"({"win_only_quantity": 2, "win_only_target": 20})",
         R"({"win_only_quantity": 3, "win_only_target": 20, "won_win_only": "yes"})",
         0,
         {},
         {},
         true},
        {"the last reel item earns the star",
         R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 3, "target": 4},
                                    {"slot_item_id": 12, "quantity": 5, "target": 5}]})",
         R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 5, "target": 4}]})",
         0,
         {2},
         {QuestType::REEL_ITEM},
         false},
        {"a reel item short of the rest",
         R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 1, "target": 4},
                                    {"slot_item_id": 12, "quantity": 1, "target": 5}]})",
         R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 2, "target": 4}]})",
         0,
         {},
         {QuestType::REEL_ITEM},
         false},
        {"no reel-item objective never earns star 2",
         R"({"reel_item_progress": []})",
         R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 2, "target": 4}]})",
         0,
         {},
         {},
         false},
        {"three stars at once, reel popup before credit popup",
         R"({"credits_won": 90, "credit_target": 100, "win_only_quantity": 19, "win_only_target": 20,
             "reel_item_progress": [{"slot_item_id": 13, "quantity": 1, "target": 2}]})",
         R"({"credits_won": 150, "credit_target": 100, "win_only_quantity": 20, "win_only_target": 20,
             "won_win_only": true, "reel_item_progress": [{"slot_item_id": 13, "quantity": 2, "target": 2}]})",
         60,
         {1, 2, 3},
         {QuestType::REEL_ITEM, QuestType::CREDIT_GOAL},
         true},
    };
    // Each case has its own Visit, so no star or count carries over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Visit visit(json::parse(c.entry));
        const auto popups = visit.spin(json::parse(c.spin), c.win);
        std::vector<int> earned;
        for (int star = 1; star <= 3; ++star) {
            if (visit.info.justEarned(star)) {
                // A star just earned must also be held; the two are kept apart because closing the
                // dialog clears only the first.
                EXPECT_TRUE(visit.info.earned(star));
                earned.push_back(star);
            }
        }
        EXPECT_EQ(earned, c.justEarnedStars);
        std::vector<int> types;
        for (const auto& popup : popups) {
            types.push_back(popup.questType());
        }
        EXPECT_EQ(types, c.popupTypes);
        EXPECT_EQ(visit.info.justEarnedCollectionPiece, c.piece);
        // The visit starts from 0 stars, so the count equals the stars won by this spin. A star
        // held on entry adds nothing, as the case with "s1" shows: it expects 0.
        EXPECT_EQ(visit.info.playerStarCount(), static_cast<int>(c.justEarnedStars.size()));
    }
}

TEST(ObjectiveRecordsTest, CreditPopupCarriesTheSpinsSpanAndTheNextWinRaisesNone) {
    Visit visit(json::parse(R"({"credits_won": 80, "credit_target": 100})"));
    auto popups = visit.spin(json::parse(R"({"credits_won": 120, "credit_target": 100})"), 40);
    ASSERT_EQ(popups.size(), 1u);
    // The start is the total less the win, 120 - 40 = 80. Progress is the share of the target and
    // is not capped: 80 / 100 = 0.8 and 120 / 100 = 1.2.
    EXPECT_DOUBLE_EQ(popups[0].startNumber, 80);
    EXPECT_DOUBLE_EQ(popups[0].endNumber, 120);
    EXPECT_DOUBLE_EQ(popups[0].target(), 100);
    EXPECT_DOUBLE_EQ(popups[0].progressStartValue(), 0.8);
    EXPECT_DOUBLE_EQ(popups[0].progressEndValue(), 1.2);
    visit.info.dialogQuestsIsClosing();
    // This span runs from 130 - 10 = 120, already past 100, so the win raises no popup.
    EXPECT_TRUE(visit.spin(json::parse(R"({"credits_won": 130, "credit_target": 100})"), 10).empty());
}

TEST(ObjectiveRecordsTest, ReelItemCountsNeverFallAndRiseAfterTheTargetIsNoIncrease) {
    Visit visit(json::parse(R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 3, "target": 4},
                                                       {"slot_item_id": 12, "quantity": 1, "target": 9}]})"));
    // Held across both spins, so the spins must update the items in place; a new set of
    // definitions would leave this reference behind.
    const auto& items = visit.info.reelItemDefinitions->reelItemArray;
    visit.spin(json::parse(R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 5, "target": 4},
                                                      {"slot_item_id": 12, "quantity": 0, "target": 9}]})"),
               0);
    // Symbol 11 was at 3 of 4, so 5 is an increase though it overshoots. For 12 the reply says 0
    // where 1 is known, and the higher count stays.
    EXPECT_TRUE(items[0].hasIncreased);
    EXPECT_EQ(items[0].inventoryPrevious, 3);
    EXPECT_EQ(items[0].inventory, 5);
    EXPECT_FALSE(items[1].hasIncreased);
    EXPECT_EQ(items[1].inventory, 1);

    const auto popups = visit.spin(
        json::parse(R"({"reel_item_progress": [{"slot_item_id": 11, "quantity": 7, "target": 4}]})"), 0);
    // The item stood at 5 of 4 before the spin. The count still follows the reply to 7, but a
    // finished item does not count as increased, and so no popup is raised.
    EXPECT_FALSE(items[0].hasIncreased);
    EXPECT_EQ(items[0].inventory, 7);
    EXPECT_TRUE(popups.empty());
}

TEST(ObjectiveRecordsTest, ServerFlagsWinBothWaysButAStarCountsOncePerVisit) {
    // Two stars short of the next floor: the credit star flickers and only one other star is real.
    Visit visit(json::parse(R"({"credits_won": 80, "credit_target": 100})"), 10, 12);
    // 10 stored stars and this one make 11, one short of the 12 that open the floor.
    visit.spin(json::parse(R"({"credits_won": 100, "credit_target": 100})"), 20);
    EXPECT_EQ(visit.info.playerStarCount(), 11);
    EXPECT_EQ(visit.info.dialogQuestsIsClosing(), ObjectiveInfo::MoveOn::None);

    // The server's flag overrules the star that the game worked out itself, so the star is taken
    // back.
    ObjectiveReply::applyServerStars(visit.info, json::parse(R"({"s1": 0})"));
    EXPECT_FALSE(visit.info.earnedCreditStar());
    // The server still counts 80 before this spin, so the crossing happens again.
    visit.spin(json::parse(R"({"credits_won": 100, "credit_target": 100})"), 20);
    // The credit star is earned afresh, from 100 - 20 = 80 up to 100, but it was already counted
    // in this visit. Counting it again would give 12 and open a floor on one real star.
    EXPECT_TRUE(visit.info.justEarnedCreditStar());
    EXPECT_EQ(visit.info.playerStarCount(), 11);
    EXPECT_FALSE(visit.info.hasUnlockedNewFloor());
    EXPECT_EQ(visit.info.dialogQuestsIsClosing(), ObjectiveInfo::MoveOn::None);

    // The reel star now comes from the server and not from a spin: it is held, but is neither just
    // earned nor added to the count.
    ObjectiveReply::applyServerStars(visit.info, json::parse(R"({"s1": 1, "s2": "1", "s3": 0})"));
    EXPECT_TRUE(visit.info.earnedReelStar());
    EXPECT_FALSE(visit.info.justEarnedReelStar());
    EXPECT_EQ(visit.info.playerStarCount(), 11);
}

TEST(ObjectiveRecordsTest, ClosingOpensTheNewFloorFirstAndMasteredAtALaterClose) {
    Visit visit(json::parse(R"({"s1": 1, "credits_won": 0, "credit_target": 1, "win_only_quantity": 19,
                                "win_only_target": 20,
                                "reel_item_progress": [{"slot_item_id": 11, "quantity": 0, "target": 1}]})"),
                4, 6);
    // The credit star is held from the entry and this spin brings the other two. The count goes
    // from 4 to 6, which opens the floor, and with all three stars the machine is mastered too.
    visit.spin(json::parse(R"({"win_only_quantity": 20, "win_only_target": 20, "won_win_only": true,
                               "reel_item_progress": [{"slot_item_id": 11, "quantity": 1, "target": 1}]})"),
               0);
    EXPECT_EQ(visit.info.playerStarCount(), 6);
    EXPECT_TRUE(visit.info.hasMachineMastered());
    // Two things are due and a close reports one, so being mastered waits for the next close. The
    // first close already clears the just-earned marks and the piece; the stars themselves stay.
    // Once both are reported, a further close gives None.
    EXPECT_EQ(visit.info.dialogQuestsIsClosing(), ObjectiveInfo::MoveOn::FloorReady);
    EXPECT_FALSE(visit.info.anyJustEarnedStar());
    EXPECT_FALSE(visit.info.justEarnedCollectionPiece);
    EXPECT_TRUE(visit.info.earnedCollectionStar());
    EXPECT_EQ(visit.info.dialogQuestsIsClosing(), ObjectiveInfo::MoveOn::MachineMastered);
    EXPECT_EQ(visit.info.dialogQuestsIsClosing(), ObjectiveInfo::MoveOn::None);
}

TEST(ObjectiveRecordsTest, NoLockedFloorLeftNeverUnlocks) {
    // INT_MAX as the stars to unlock stands for no floor left to open. From INT_MAX - 1 the new
    // star brings the count level with it, so comparing the two alone would open a floor. From
    // INT_MAX one more star would overflow.
    for (const int stored : {5, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(stored);
        Visit visit(json::parse(R"({"credits_won": 0, "credit_target": 10})"), stored, INT_MAX);
        visit.spin(json::parse(R"({"credits_won": 10, "credit_target": 10})"), 10);
        EXPECT_TRUE(visit.info.justEarnedCreditStar());
        // The count may stop at the top of the range but must not wrap round to a negative number.
        EXPECT_GE(visit.info.playerStarCount(), stored);
        EXPECT_FALSE(visit.info.hasUnlockedNewFloor());
    }
}

}  // namespace
