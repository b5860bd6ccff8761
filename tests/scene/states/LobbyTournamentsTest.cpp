/*
 * Follows finished tournaments from the lobby reply to the collected prize. On arrival the lobby
 * queues either a conclusion, when no prize waits, or the result list; claiming a row slides the
 * list out, lets the prize dialog in and sends the collect request once that dialog has arrived.
 * The reply updates the balance, the medals and the result's claimed flag, and closing the prize
 * dialog brings the list back. Replies are given by hand and the clock is advanced by hand, so the
 * amount passed to advance() decides which phase of a slide a test looks at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lobby/LobbyArrival.h"
#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/LobbyTournaments.h"
#include "SlotMachine/BalanceManager.h"
#include "Tower/MapState.h"
#include "dialogs/DialogCollectTournamentReward.h"
#include "dialogs/DialogTournamentConclusion.h"
#include "dialogs/DialogTournamentResults.h"
#include "dialogs/DialogTournamentResultsEntry.h"
#include "engine/controls/Button.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "scene/states/LobbyFixture.h"
#include "widgets/IncrementingTextField.h"

namespace {

// A returning player's lobby whose reply brings finished tournaments; the dialogs show through the
// lobby's real queue and the fake server answers the collects.
class LobbyTournamentsTest : public LobbyFixture {
protected:
    // Stops right after boot() with the lobby request still open; each lobby test answers it
    // through arrive() with its own results.
    void SetUp() override {
        LobbyFixture::SetUp();
        addTowerPictures();
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"dialog_bg_wide", 400, 230},
                                                                {"dialog_bg_huge", 420, 300},
                                                                {"result_bg", 280, 51},
                                                                {"button_blank_wide", 160, 36},
                                                                {"icon_coin", 20, 20}}) {
            addPicture(name, width, height);
        }
        // Results carry a tier from 0, no prize, upwards, and each tier has its own picture.
        for (int tier = 0; tier <= 5; ++tier) {
            addPicture("tier_" + std::to_string(tier), 40, 48);
        }
        for (const char* prize : {"prize_platinum", "prize_gold", "prize_bronze", "prize_runner-up"}) {
            addPicture(prize, 80, 80);
        }
        storePlayer();
        UserInfo::getInstance().setTopFloorReached(1);
        ASSERT_TRUE(engine::FileSystem::write(storage.path() / "1/lobby-hd.png", pictureBytes()).ok());
        boot();
    }
    // Call it once, before anything else in the test. It sets the starting balance of 25000 on
    // which the later sums build, and the four seconds cover the layout and the arrival checks
    // that queue the first dialog.
    void arrive(const std::vector<nlohmann::json>& results) {
        http.respondNext(signedBody({{"floors", {floor(1, false, {machine(1)})}},
                                     {"credit_balance", 25000},
                                     {"tournament_results", results}}));
        advance(4.0);
        ASSERT_TRUE(lobby().takesTouches());
    }
    // Tier 0 with reward 0 describes a tournament without a prize. The defaults make an unclaimed
    // third place among 250.
    static nlohmann::json result(int id, int tier, std::int64_t reward, int rank = 3, int users = 250,
                                 bool claimed = false) {
        return {{"tournament_id", id},       {"machine_id", 1},   {"rank", rank},
                {"users_played", users},     {"tier", tier},      {"reward_amount", reward},
                {"seconds_since_end", 7300}, {"claimed", claimed}};
    }
    const DialogQueue& dialogQueue() const { return lobby().arrival()->dialogQueue(); }
    template <class T>
    std::shared_ptr<T> shown() const {
        // Null both when nothing is on screen and when the dialog there is of another type, so one
        // call checks which dialog has its turn.
        return std::dynamic_pointer_cast<T>(dialogQueue().onScreen());
    }
    // Taps the row of the open list that shows that tournament.
    void tapRow(int tournamentId) {
        const auto list = shown<DialogTournamentResults>();
        ASSERT_TRUE(list);
        for (const auto& row : list->menuItems()) {
            if (row->resultInfo()->tournamentId == tournamentId) {
                // The point lies in the middle of the 280 by 51 row background and is converted
                // because tap() takes global coordinates.
                const engine::Point at = row->localToGlobal({140, 25});
                tap(at.x, at.y);
                // Leaves the loop straight away, since the tap can start closing the very list
                // that is being walked.
                return;
            }
        }
        FAIL() << "no row for tournament " << tournamentId;
    }
    // The list's row of that tournament: the claim button's caption or its status text.
    std::string rowStatus(int tournamentId) const {
        // A missing list or row comes back as text, because an ASSERT cannot be used in a function
        // that returns a value. A failed comparison then says "no row" instead of crashing.
        const auto list = shown<DialogTournamentResults>();
        for (const auto& row :
             list ? list->menuItems() : std::vector<std::shared_ptr<DialogTournamentResultsEntry>>{}) {
            if (row->resultInfo()->tournamentId == tournamentId) {
                return row->claimButton() ? "claim" : row->statusText()->text();
            }
        }
        return "no row";
    }
    // Claims from the list on screen and lets the list slide out and the prize dialog in.
    std::shared_ptr<DialogCollectTournamentReward> claim(int tournamentId) {
        // Null if the prize dialog did not come up. On return the dialog has just begun its
        // slide-in, so the collect request is not out yet.
        tapRow(tournamentId);
        advance(0.35);  // the list's slide-out; the prize dialog takes its turn
        return shown<DialogCollectTournamentReward>();
    }
    // The medal counts are totals, not increments. Tier 2 is gold, and its count is the one the
    // tests vary.
    static std::string collectReply(std::int64_t balance, int goldMedals) {
        return signedBody({{"credit_balance", balance},
                           {"tier_1_medals", 0},
                           {"tier_2_medals", goldMedals},
                           {"tier_3_medals", 0},
                           {"tier_4_medals", 1}});
    }
    std::string shownBalance() const { return lobby().headsUp()->balanceManager()->balanceLabel()->text(); }
    // Counts over the whole run, so an expected 1 also proves that nothing was sent a second time.
    // Requests without a command field count as no match.
    int requestsFor(std::string_view command) const {
        int count = 0;
        for (const auto& request : http.requests()) {
            count += request.field("command").value_or("") == command ? 1 : 0;
        }
        return count;
    }
};

// Both results lack a prize, so the first one gets a conclusion and the second is passed over.
TEST_F(LobbyTournamentsTest, ATournamentWithoutAPrizeShowsItsConclusionOnceAndSendsNothing) {
    arrive({result(1, 0, 0, 51, 100), result(2, 0, 0, 7, 100)});
    const auto conclusion = shown<DialogTournamentConclusion>();
    ASSERT_TRUE(conclusion) << "the first unclaimed result without a prize";
    EXPECT_EQ(conclusion->resultInfo().tournamentId, 1);
    EXPECT_EQ(conclusion->dialogPriority(), LobbyTournaments::kPriority);
    EXPECT_FLOAT_EQ(conclusion->modalBackgroundOpacity(), 0.2f);
    // Rank 51 of 100 is in the lower half: 100 - 51 + 1 = 50 players stand at this rank or below.
    EXPECT_EQ(conclusion->standingLine()->text(), "You were in the BOTTOM 50%");
    EXPECT_EQ(conclusion->rankLine()->text(), "You ranked #51 of 100");
    // The line may be any of the fixed set, so the test checks membership and not one particular
    // text.
    const auto& lines = DialogTournamentConclusion::kEncouragements;
    EXPECT_NE(std::ranges::find(lines, conclusion->encouragementLine()->text()), lines.end());
    // waiting() includes the dialog that is on screen, so 1 means that nothing stands behind it.
    ASSERT_EQ(dialogQueue().waiting().size(), 1u) << "one conclusion, for the first result";

    const int sent = static_cast<int>(http.requests().size());
    // The second press hits a dialog that is already closing and must change nothing.
    press(conclusion->closeButton());
    press(conclusion->closeButton());
    advance(0.5);
    EXPECT_TRUE(conclusion->isFinished());
    EXPECT_TRUE(dialogQueue().waiting().empty());
    EXPECT_EQ(static_cast<int>(http.requests().size()), sent) << "the conclusion only informs";
    // The flag stays false because nothing was collected; showing the conclusion does not count as
    // a claim.
    EXPECT_FALSE(lobby().tournaments()->results()[0]->claimed);
}

// Worked out in reals, 7 of 100 read "top 8%", and last place read "BOTTOM 0%".
TEST_F(LobbyTournamentsTest, TheStandingLineReadsWholePercents) {
    struct Case {
        int rank;
        int users;
        const char* line;
    };
    // Up to half counts as top and is rounded up: 1 of 3 is 33.3 and reads 34. Below half the
    // players from this rank down are counted, so last place reads 1 and not 0. A rank past the
    // field, 140 of 100, is treated as last place, and an empty field gives 0 without a division
    // by zero.
    for (const Case& c : std::vector<Case>{{30, 100, "You were only in the top 30%"},
                                           {50, 100, "You were only in the top 50%"},
                                           {51, 100, "You were in the BOTTOM 50%"},
                                           {100, 100, "You were in the BOTTOM 1%"},
                                           {1, 3, "You were only in the top 34%"},
                                           {7, 100, "You were only in the top 7%"},
                                           {0, 0, "You were only in the top 0%"},
                                           {140, 100, "You were in the BOTTOM 1%"}}) {
        TournamentResultInfo info;
        info.rank = c.rank;
        info.usersPlayed = c.users;
        EXPECT_EQ(DialogTournamentConclusion::standingText(info), c.line) << c.rank << " of " << c.users;
    }
    struct PrizeCase {
        int rank;
        int users;
        const char* share;
    };
    // The prize dialog has no bottom half: 3 of 250 is 1.2 and rounds up to 2, and last place
    // reads 100.
    for (const PrizeCase& c :
         std::vector<PrizeCase>{{3, 250, "Top 2%"}, {250, 250, "Top 100%"}, {7, 100, "Top 7%"}}) {
        TournamentResultInfo info;
        info.rank = c.rank;
        info.usersPlayed = c.users;
        EXPECT_EQ(DialogCollectTournamentReward::topShareText(info), c.share);
    }
    // Numbers from a thousand upwards get a comma, in the rank and in the field size alike.
    TournamentResultInfo big;
    big.rank = 1204;
    big.usersPlayed = 5000;
    EXPECT_EQ(DialogTournamentConclusion::rankText(big), "You ranked #1,204 of 5,000");
    EXPECT_EQ(DialogCollectTournamentReward::rankText(big), "Rank #1,204 of 5,000");
}

TEST_F(LobbyTournamentsTest, APrizeOpensTheListByItselfAndWinsOpensItAgainOnlyWhenNoneIsHeld) {
    // The prize sits between two results without one, so its place in the reply does not matter:
    // one waiting prize is enough to choose the list.
    arrive({result(1, 0, 0, 80, 100), result(2, 2, 5000), result(3, 0, 0, 10, 100)});
    const auto list = shown<DialogTournamentResults>();
    ASSERT_TRUE(list) << "a prize waits: the list, and no conclusion";
    EXPECT_EQ(dialogQueue().waiting().size(), 1u);
    EXPECT_EQ(list->menuItems().size(), 3u);
    EXPECT_EQ(list->parent(), &lobby());

    const auto& wins = lobby().headsUp()->tournamentResultsButton();
    press(wins);
    advance(0.1);
    EXPECT_EQ(dialogQueue().waiting().size(), 1u) << "the lobby holds a list already";

    press(list->closeButton());
    advance(0.5);
    EXPECT_TRUE(list->isFinished());
    // The lobby lets go of a finished list; if it kept holding it, Wins would go on being ignored.
    EXPECT_FALSE(lobby().tournaments()->resultsDialog());

    // With no list held any more, the lock is the one thing left that can stop the button.
    lobby().towerMap()->lockTouch();
    press(wins);
    advance(0.1);
    EXPECT_TRUE(dialogQueue().waiting().empty()) << "nothing while the tower is locked";
    lobby().towerMap()->onMapUnlockTouch();
    advance(1.0);
    ASSERT_TRUE(lobby().takesTouches());
    // The unlock ran the arrival checks again, and the prize still waits.
    const auto again = shown<DialogTournamentResults>();
    ASSERT_TRUE(again);
    // A fresh list is built each time, not the closed one shown again.
    EXPECT_NE(again, list);
    press(again->closeButton());
    advance(0.5);
    // No list is held and the tower is unlocked, so this press is what opens the next one.
    press(wins);
    advance(0.5);
    EXPECT_TRUE(shown<DialogTournamentResults>()) << "Wins opens the list";
}

TEST_F(LobbyTournamentsTest, AClaimedPrizeIsCollectedOnceWithItsCoinsAndTheListComesBackWithItWon) {
    arrive({result(2, 2, 30, 3, 250)});
    EXPECT_EQ(rowStatus(2), "claim");
    const auto prize = claim(2);
    ASSERT_TRUE(prize) << "the list slid out and the prize dialog took its turn";
    EXPECT_FALSE(shown<DialogTournamentResults>());
    EXPECT_EQ(prize->titleText()->text(), "Gold Award!");
    // Just the start is compared, since the dots after the word change with time.
    EXPECT_TRUE(prize->creditTitle()->text().starts_with("Loading"));
    EXPECT_EQ(prize->dialogPriority(), LobbyTournaments::kPriority);
    EXPECT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 0) << "the request waits for the slide-in";
    // The slide-in takes up to 0.35 seconds, and its end is what sends the request.
    advance(0.35);
    ASSERT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 1);
    EXPECT_EQ(http.last().field("tournament_id"), "2");

    // 25000 plus the reward of 30 gives the new balance, and 5 is the new total of gold medals.
    http.respondNext(collectReply(25030, 5));
    // Zero time delivers the reply before any coin can land, so all 30 coins can still be counted
    // below.
    advance(0);
    EXPECT_EQ(prize->creditTitle()->text(), "30 Credits!");
    EXPECT_TRUE(lobby().tournaments()->results()[0]->claimed);
    EXPECT_DOUBLE_EQ(UserInfo::getInstance().creditBalance, 25030);
    EXPECT_EQ(UserInfo::getInstance().tier2MedalCount, 5);
    EXPECT_EQ(prize->coinLayer()->numChildren(), 30) << "one coin per credit up to fifty";
    advance(3.0);
    EXPECT_EQ(shownBalance(), "25,030") << "each coin ticked the bar and the end counted it up";

    // Pressing twice must not bring back two lists, which the queue size below confirms.
    press(prize->closeButton());
    press(prize->closeButton());
    advance(0.35);
    EXPECT_TRUE(prize->isFinished());
    const auto list = shown<DialogTournamentResults>();
    ASSERT_TRUE(list) << "the prize dialog's close brings the list back";
    EXPECT_EQ(dialogQueue().waiting().size(), 1u) << "one list, one prize dialog";
    EXPECT_EQ(rowStatus(2), "You won 30 credits");
    // The counts start with tier 1 at index 0, so index 1 is tier 2, the gold medals of the reply.
    EXPECT_EQ(list->medalCounts()[1]->text(), "5");
    tapRow(2);
    advance(0.5);
    EXPECT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 1) << "a won prize is not collected again";
    EXPECT_FALSE(shown<DialogCollectTournamentReward>());
}

TEST_F(LobbyTournamentsTest, WithTwoPrizesTheReopenedListStillOffersTheSecond) {
    // Two prizes of different tiers: 25000 + 800 = 25800 after the first, while the second stays
    // unclaimed.
    arrive({result(4, 1, 800), result(5, 3, 200)});
    const auto prize = claim(4);
    ASSERT_TRUE(prize);
    advance(0.35);
    http.respondNext(collectReply(25800, 0));
    advance(1.0);
    press(prize->closeButton());
    advance(0.35);
    EXPECT_EQ(rowStatus(4), "You won 800 credits");
    EXPECT_EQ(rowStatus(5), "claim");
    // The second claim goes through the reopened list, so its rows must still work after one prize
    // has been collected.
    const auto second = claim(5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->titleText()->text(), "Silver Award!");
}

// The reply belongs to the lobby: closed early, the dialog shows nothing, yet the balance and the
// claim are kept, and meanwhile the list does not offer the prize a second time.
TEST_F(LobbyTournamentsTest, APrizeDialogClosedWhileLoadingStillHasItsLateReplyKept) {
    arrive({result(2, 2, 500)});
    const auto prize = claim(2);
    ASSERT_TRUE(prize);
    // Lets the slide-in end, so the request is already out when the dialog is closed.
    advance(0.35);
    ASSERT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 1);
    press(prize->closeButton());
    advance(0.35);
    ASSERT_TRUE(shown<DialogTournamentResults>());
    // A third state between "claim" and won: the result is not marked as claimed yet, but a
    // request for it is open.
    EXPECT_EQ(rowStatus(2), "Collecting...");
    tapRow(2);
    advance(0.5);
    EXPECT_FALSE(shown<DialogCollectTournamentReward>()) << "a prize on its way is not claimed again";

    http.respondNext(collectReply(25500, 1));
    // The open list changes its row as soon as the reply arrives, without being closed and opened
    // again.
    advance(0);
    EXPECT_TRUE(lobby().tournaments()->results()[0]->claimed);
    EXPECT_DOUBLE_EQ(UserInfo::getInstance().creditBalance, 25500);
    EXPECT_EQ(rowStatus(2), "You won 500 credits");
    EXPECT_EQ(prize->creditTitle()->text().substr(0, 7), "Loading") << "the closed dialog shows nothing";
    // With the dialog closed the bar still has to roll up to the new balance.
    advance(1.0);
    EXPECT_EQ(shownBalance(), "25,500");
    EXPECT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 1);
}

TEST_F(LobbyTournamentsTest, APrizeDialogClosedWhileSlidingInSendsNothing) {
    arrive({result(2, 2, 500)});
    const auto prize = claim(2);
    ASSERT_TRUE(prize);
    // A tenth of a second is well inside the slide-in, so the dialog closes before the moment that
    // would send the request.
    advance(0.1);
    press(prize->closeButton());
    advance(0.5);
    EXPECT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 0);
    EXPECT_EQ(rowStatus(2), "claim") << "nothing was collected, so the prize is offered again";
}

TEST_F(LobbyTournamentsTest, AFailedCollectChangesNothingAndTheListOffersThePrizeAgain) {
    arrive({result(2, 3, 500)});
    const auto prize = claim(2);
    ASSERT_TRUE(prize);
    advance(0.35);
    // A properly signed refusal, so what is tested is the server saying no and not a broken
    // connection.
    http.respondNext(signedBody({{"error", 1}, {"code", 1000}, {"message", "refused"}}));
    advance(0);
    EXPECT_EQ(prize->creditTitle()->text(), "Not Collected");
    const std::string note = prize->noteText()->text();
    EXPECT_NE(note.find("could not be collected"), std::string::npos);
    // Were the loading dots still running, a second would be enough for them to overwrite the
    // text.
    advance(1.0);
    EXPECT_EQ(prize->creditTitle()->text(), "Not Collected") << "the dots stopped";
    EXPECT_FALSE(lobby().tournaments()->results()[0]->claimed);
    EXPECT_DOUBLE_EQ(UserInfo::getInstance().creditBalance, 25000);
    EXPECT_EQ(prize->coinLayer()->numChildren(), 0);

    press(prize->closeButton());
    advance(0.35);
    EXPECT_TRUE(prize->isFinished());
    EXPECT_EQ(rowStatus(2), "claim");
    // Index 2 is tier 3, the tier of the refused prize; its medal count has not moved.
    EXPECT_EQ(shown<DialogTournamentResults>()->medalCounts()[2]->text(), "0");
}

TEST_F(LobbyTournamentsTest, APrizeDialogWaitingInTheQueueGoesWithTheLobby) {
    arrive({result(2, 2, 500)});
    tapRow(2);
    advance(0.1);  // the list still slides out; the prize dialog waits its turn
    // Taken from the lobby's tournaments and not through shown(), because the dialog is still
    // waiting and has no parent. Holding it here keeps it alive past its lobby, so its text can be
    // read afterwards.
    const auto prize = lobby().tournaments()->prizeDialog();
    ASSERT_TRUE(prize);
    EXPECT_FALSE(prize->parent());
    const std::string first = prize->creditTitle()->text();
    advance(DialogCollectTournamentReward::kDotSeconds);
    const std::string dots = prize->creditTitle()->text();
    // The text grows by one dot per step, from "Loading" with 7 characters to "Loading..." with
    // 10, and then starts again at 7. The start point depends on the time already passed, so both
    // cases are accepted.
    EXPECT_EQ(dots.size(), first.size() == 10 ? 7u : first.size() + 1) << "the dots run while it waits";
    // Replacing the lobby must stop the waiting dialog's timer and keep it from sliding in, which
    // would send the request.
    game->changeState(Game::LOBBY_STATE);
    advance(1.0);
    EXPECT_EQ(prize->creditTitle()->text(), dots) << "its dots ended with the lobby";
    EXPECT_EQ(requestsFor("COLLECT_TOURNAMENT_REWARD"), 0);
}

}  // namespace
