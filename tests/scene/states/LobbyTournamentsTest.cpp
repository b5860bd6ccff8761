#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lobby/LobbyArrival.h"
#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/LobbyTournaments.h"
#include "Tower/MapState.h"
#include "dialogs/DialogTournamentConclusion.h"
#include "dialogs/DialogTournamentResults.h"
#include "engine/storage/FileSystem.h"
#include "engine/text/TextField.h"
#include "scene/states/LobbyFixture.h"

namespace {

// A returning player's lobby whose reply brings finished tournaments; the dialogs show through the
// lobby's real queue and the fake server answers the collects.
class LobbyTournamentsTest : public LobbyFixture {
protected:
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
    void arrive(const nlohmann::json& results) {
        http.respondNext(signedBody({{"floors", {floor(1, false, {machine(1)})}},
                                     {"credit_balance", 25000},
                                     {"tournament_results", results}}));
        advance(4.0);
        ASSERT_TRUE(lobby().takesTouches());
    }
    static nlohmann::json result(int id, int tier, std::int64_t reward, int rank = 3, int users = 250,
                                 bool claimed = false) {
        return {{"tournament_id", id},       {"machine_id", 1},   {"rank", rank},
                {"users_played", users},     {"tier", tier},      {"reward_amount", reward},
                {"seconds_since_end", 7300}, {"claimed", claimed}};
    }
    const DialogQueue& dialogQueue() const { return lobby().arrival()->dialogQueue(); }
    template <class T>
    std::shared_ptr<T> shown() const {
        return std::dynamic_pointer_cast<T>(dialogQueue().onScreen());
    }
    int requestsFor(std::string_view command) const {
        int count = 0;
        for (const auto& request : http.requests()) {
            count += request.field("command").value_or("") == command ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LobbyTournamentsTest, ATournamentWithoutAPrizeShowsItsConclusionOnceAndSendsNothing) {
    arrive({result(1, 0, 0, 51, 100), result(2, 0, 0, 7, 100)});
    const auto conclusion = shown<DialogTournamentConclusion>();
    ASSERT_TRUE(conclusion) << "the first unclaimed result without a prize";
    EXPECT_EQ(conclusion->resultInfo().tournamentId, 1);
    EXPECT_EQ(conclusion->dialogPriority(), LobbyTournaments::kPriority);
    EXPECT_FLOAT_EQ(conclusion->modalBackgroundOpacity(), 0.2f);
    EXPECT_EQ(conclusion->standingLine()->text(), "You were in the BOTTOM 50%");
    EXPECT_EQ(conclusion->rankLine()->text(), "You ranked #51 of 100");
    const auto& lines = DialogTournamentConclusion::kEncouragements;
    EXPECT_NE(std::ranges::find(lines, conclusion->encouragementLine()->text()), lines.end());
    ASSERT_EQ(dialogQueue().waiting().size(), 1u) << "one conclusion, for the first result";

    const int sent = static_cast<int>(http.requests().size());
    press(conclusion->closeButton());
    press(conclusion->closeButton());
    advance(0.5);
    EXPECT_TRUE(conclusion->isFinished());
    EXPECT_TRUE(dialogQueue().waiting().empty());
    EXPECT_EQ(static_cast<int>(http.requests().size()), sent) << "the conclusion only informs";
    EXPECT_FALSE(lobby().tournaments()->results()[0]->claimed);
}

// Worked out in reals, 7 of 100 read "top 8%", and last place read "BOTTOM 0%".
TEST_F(LobbyTournamentsTest, TheStandingLineReadsWholePercents) {
    struct Case {
        int rank;
        int users;
        const char* line;
    };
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
    TournamentResultInfo big;
    big.rank = 1204;
    big.usersPlayed = 5000;
    EXPECT_EQ(DialogTournamentConclusion::rankText(big), "You ranked #1,204 of 5,000");
}

TEST_F(LobbyTournamentsTest, APrizeOpensTheListByItselfAndWinsOpensItAgainOnlyWhenNoneIsHeld) {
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
    EXPECT_FALSE(lobby().tournaments()->resultsDialog());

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
    EXPECT_NE(again, list);
    press(again->closeButton());
    advance(0.5);
    press(wins);
    advance(0.5);
    EXPECT_TRUE(shown<DialogTournamentResults>()) << "Wins opens the list";
}

}  // namespace
