#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UserInfo.h"
#include "dialogs/DialogTournamentResults.h"
#include "dialogs/DialogTournamentResultsEntry.h"
#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"

namespace {

// The row picture of 280 by 51 gives the tests their numbers: (140, 25) is the middle of a row,
// and the scroll positions are worked out from rows 51 high.
struct TournamentResultsListTest : GameTest {
    TournamentResultsListTest() {
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"dialog_bg_huge", 420, 300},
                                                                {"result_bg", 280, 51},
                                                                {"button_blank", 100, 36},
                                                                {"button_blank_wide", 160, 36}}) {
            addPicture(name, width, height);
        }
        for (int tier = 0; tier <= 5; ++tier) {
            addPicture("tier_" + std::to_string(tier), 40, 48);
        }
        for (const char* prize : {"prize_platinum", "prize_gold", "prize_silver", "prize_bronze"}) {
            addPicture(prize, 80, 80);
        }
    }
    // The id is made from the tier and the claimed flag: an unclaimed tier 2 gives 20, a claimed
    // tier 1 gives 11. Results alike in both share an id, so a test that tells rows apart by id
    // must vary one of them. The default of 7300 seconds is two hours and 100 seconds.
    static std::shared_ptr<TournamentResultInfo> result(int tier, std::int64_t reward, bool claimed = false,
                                                        int secondsSinceEnd = 7300) {
        auto info = std::make_shared<TournamentResultInfo>();
        info->tournamentId = tier * 10 + (claimed ? 1 : 0);
        info->tier = tier;
        info->rewardAmount = reward;
        info->claimed = claimed;
        info->secondsSinceEnd = secondsSinceEnd;
        return info;
    }
    std::shared_ptr<DialogTournamentResultsEntry> showRow(std::shared_ptr<TournamentResultInfo> info) {
        auto row = DialogTournamentResultsEntry::create(std::move(info));
        row->setPosition(100, 100);
        stage->addChild(row);
        row->setOnTapped([this](DialogTournamentResultsEntry&) { ++taps; });
        return row;
    }
    std::shared_ptr<DialogTournamentResults> showList(
        const std::vector<std::shared_ptr<TournamentResultInfo>>& rs) {
        auto list = DialogTournamentResults::create(rs);
        list->setLobby(answers);
        stage->addChild(list);
        advance(0.5);
        return list;
    }
    // A row shows its status either on the claim button or in the status text, so the button is
    // asked for first and the text is read only when there is none.
    std::string status(const DialogTournamentResultsEntry& row) const {
        return row.claimButton() ? row.claimButton()->text() : row.statusText()->text();
    }

    int taps = 0;
    std::vector<std::int64_t> claimed;
    // The lambda runs once while the fixture is built, and its claimReward writes into this
    // fixture's `claimed`. The fixture keeps its own pointer, so the lobby lives on when a closing
    // list lets go of it. isCollecting answers false throughout, so no prize counts as already
    // being collected.
    std::shared_ptr<TournamentResultsLobby> answers = [this] {
        auto made = std::make_shared<TournamentResultsLobby>();
        made->claimReward = [this](const std::shared_ptr<TournamentResultInfo>& r) {
            claimed.push_back(r->tournamentId);
        };
        made->isCollecting = [](const TournamentResultInfo&) { return false; };
        return made;
    }();
};

TEST_F(TournamentResultsListTest, ARowSaysWhatBecameOfItsTournament) {
    struct Case {
        std::shared_ptr<TournamentResultInfo> info;
        std::string status;
        bool claimable;
        std::string ended;
    };
    // The age is cut down to the largest whole unit: 90000 seconds are 25 hours and read as 1 day,
    // 3600 are exactly 1 hour. One takes the singular, 0 the plural. A result without a prize
    // reads "Didn't Place" whether or not it is marked claimed.
    const std::vector<Case> cases = {
        {result(2, 12500), "Claim!", true, "Ended 2 hours ago"},
        {result(0, 0, false, 90000), "Didn't Place", false, "Ended 1 day ago"},
        {result(0, 0, true, 59), "Didn't Place", false, "Ended 59 seconds ago"},
        {result(0, 0, true, 0), "Didn't Place", false, "Ended 0 seconds ago"},
        {result(1, 1234567, true, 3600), "You won 1,234,567 credits", false, "Ended 1 hour ago"},
    };
    for (const auto& c : cases) {
        const auto row = showRow(c.info);
        EXPECT_EQ(status(*row), c.status);
        EXPECT_EQ(row->claimButton() != nullptr, c.claimable) << c.status;
        EXPECT_EQ(row->endedText()->text(), c.ended);
        row->destroy();
    }
}

// "Claim!" for the first cycle, then the amount and the word for two cycles each.
TEST_F(TournamentResultsListTest, TheClaimButtonPulsesAndSwapsItsTextEverySecondCycle) {
    const auto row = showRow(result(3, 4500));
    // No time passes here, so the seconds below count from the showing of the row.
    advance(0);
    const auto& button = row->claimButton();
    ASSERT_TRUE(button);
    const float rest = button->scaleX();
    EXPECT_FLOAT_EQ(rest, DialogTournamentResultsEntry::kClaimScale);
    advance(0.7);
    EXPECT_NEAR(button->scaleX(), rest * DialogTournamentResultsEntry::kPulseGrowth, 1e-3)
        << "the first beat";
    advance(0.88);  // 1.58 s
    // Just before the first cycle of 1.6 seconds ends, the button is back at its resting size.
    EXPECT_FLOAT_EQ(button->scaleX(), rest);
    EXPECT_EQ(button->text(), "Claim!");
    struct Swap {
        double at;
        const char* before;
        const char* after;
    };
    // Keeps the time reached so far. Each round stops 0.02 before the swap and then steps 0.04
    // across it, so from 1.62 the next wait is 4.78 - 1.62 = 3.16 seconds. The swaps lie 3.2
    // seconds, or two cycles, apart.
    double now = 1.58;
    for (const Swap& swap : {Swap{1.6, "Claim!", "4,500 cr"}, Swap{4.8, "4,500 cr", "Claim!"},
                             Swap{8.0, "Claim!", "4,500 cr"}}) {
        advance(swap.at - 0.02 - now);
        EXPECT_EQ(button->text(), swap.before) << "just before " << swap.at;
        advance(0.04);
        EXPECT_EQ(button->text(), swap.after) << "just after " << swap.at;
        now = swap.at + 0.02;
    }
    row->destroy();
    EXPECT_FALSE(row->claimButton());
    advance(5.0);  // the pulse went with the row
}

TEST_F(TournamentResultsListTest, OnlyAFingerThatHardlyMovedIsATap) {
    const auto row = showRow(result(2, 100));
    const engine::Point at = row->localToGlobal({140, 25});
    struct Move {
        float dx;
        float dy;
        bool tap;
    };
    // The limits differ by direction: 9 sideways is still a tap and 10 is not, while up or down 3
    // is a tap and 4 is not.
    for (const Move& move : {Move{0, 0, true}, Move{9, 3, true}, Move{-9, -3, true}, Move{10, 0, false},
                             Move{0, 4, false}, Move{0, -4, false}}) {
        // The counter runs on through all the moves, so each one is judged by the difference it
        // makes.
        const int before = taps;
        drag(at.x, at.y, at.x + move.dx, at.y + move.dy);
        EXPECT_EQ(taps - before, move.tap ? 1 : 0) << move.dx << ", " << move.dy;
    }
}

TEST_F(TournamentResultsListTest, RowsScrolledWhollyOutOfTheWindowAreHidden) {
    std::vector<std::shared_ptr<TournamentResultInfo>> results;
    for (int k = 0; k < 6; ++k) {
        results.push_back(result(0, 0));
    }
    const auto list = showList(results);
    const auto& rows = list->menuItems();
    const auto& scroller = list->scrollList();
    ASSERT_TRUE(scroller);
    EXPECT_FLOAT_EQ(scroller->viewHeight(), DialogTournamentResults::CONTAINER_HEIGHT);
    // Rows of 51: row 5 starts at 255, row 0 ends at 51.
    struct Case {
        float position;
        bool firstShown;
        bool lastShown;
    };
    // The pairs 34/35 and 51/52 sit on either side of a change. At 51 row 0 ends exactly at the
    // window's upper edge and still counts as shown; one further and it is hidden.
    for (const Case& c : {Case{0, true, false}, Case{34, true, false}, Case{35, true, true},
                          Case{51, true, true}, Case{52, false, true}, Case{86, false, true}}) {
        scroller->setVerticalScrollPosition(c.position);
        EXPECT_EQ(rows.front()->visible(), c.firstShown) << "at " << c.position;
        EXPECT_EQ(rows.back()->visible(), c.lastShown) << "at " << c.position;
        // Row 2 spans 102 to 153, so it lies inside the window at every position tried here.
        EXPECT_TRUE(rows[2]->visible());
    }
}

TEST_F(TournamentResultsListTest, WithoutResultsThereIsNoListButTheMedalsIdAndClose) {
    auto& user = UserInfo::getInstance();
    user.tier1MedalCount = 3;
    user.tier4MedalCount = 12;
    user.setPlayerId("4711");
    const auto list = showList({});
    EXPECT_FALSE(list->scrollList());
    // The counts stand in tier order from index 0: tier 1 first and tier 4 at index 3. Tier 2 was
    // not set and must read "0", not stay blank.
    ASSERT_EQ(list->medalCounts().size(), 4u);
    EXPECT_EQ(list->medalCounts()[0]->text(), "3");
    EXPECT_EQ(list->medalCounts()[1]->text(), "0");
    EXPECT_EQ(list->medalCounts()[3]->text(), "12");
    EXPECT_EQ(list->playerIdText()->text(), "4711");
    EXPECT_FLOAT_EQ(list->modalBackgroundOpacity(), 0.0f);
    ASSERT_TRUE(list->closeButton());
}

TEST_F(TournamentResultsListTest, OnlyAnUnclaimedPrizeIsHandedToTheLobbyAndThatClosesTheList) {
    const auto list = showList({result(1, 500, true), result(0, 0), result(2, 900)});
    const auto& rows = list->menuItems();
    for (std::size_t k : {0u, 1u}) {
        // Calls the list's handler directly, so the refusal is shown to come from the list itself
        // and not from a row that swallows the tap.
        list->onTournamentTouched(*rows[k]);
    }
    EXPECT_TRUE(claimed.empty()) << "a claimed prize and a result without one offer nothing";
    EXPECT_FALSE(list->isClosing());

    // The point is worked out once, before the first tap starts the slide-out, so both taps go to
    // the same place on the screen.
    const engine::Point claim = rows[2]->localToGlobal({140, 25});
    tap(claim.x, claim.y);
    tap(claim.x, claim.y);
    EXPECT_EQ(claimed, std::vector<std::int64_t>{20}) << "one claim, however often the row is tapped";
    EXPECT_TRUE(list->isClosing());
    EXPECT_FALSE(list->lobby()) << "the closing list forgets the lobby";
    advance(0.5);
    EXPECT_TRUE(list->isFinished());
}

TEST_F(TournamentResultsListTest, CloseForgetsTheLobbyAndClaimsNothing) {
    const auto list = showList({result(2, 900)});
    const auto& close = list->closeButton();
    // A point off the middle of the button, a quarter of its size in from its own origin.
    const engine::Point at = close->localToGlobal({close->width() / 4, close->height() / 4});
    tap(at.x, at.y);
    EXPECT_TRUE(list->isClosing());
    // The prize is still unclaimed, so only the closing state can stop this call from claiming it.
    list->onTournamentTouched(*list->menuItems()[0]);
    EXPECT_TRUE(claimed.empty());
    advance(0.5);
    EXPECT_TRUE(list->isFinished());
}

}  // namespace
