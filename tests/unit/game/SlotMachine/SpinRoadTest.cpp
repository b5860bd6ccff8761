// One spin against the fake server on the manual clock: what is sent, what the screen is told
// and when, the error road by code, the coins and lines of a win, what follows the stop, and a
// reply that comes after the machine was left.
#include <gtest/gtest.h>

#include <algorithm>

#include "SlotMachine/SpinRoad.h"
#include "quests/ObjectiveInfo.h"
#include "social/QMReview.h"
#include "support/DatabaseFixture.h"

namespace {

using nlohmann::json;

// The screen as a trail of what it was told, with the answers a test sets.
class RecordingScreen final : public SpinRoadScreen {
public:
    // Tests compare this list whole or look at its last entries, so the order of notes matters.
    // The overrides with empty bodies leave no trace; giving one of them a note would change the
    // expected lists.
    std::vector<std::string> trail;
    bool spinning = false;
    std::int64_t bet = 10;
    int lines = 9;
    // The answer meterLevel gives. No override changes it, so it stays at 1 even when a reply
    // raises the model's level.
    std::int64_t level = 1;
    std::array<int, 9> stopItems{};
    std::vector<CoinGroupAt> coins;
    std::vector<int> shownLines;
    // Held so that a test can play the player closing the dialog. Both dialogs share it, and the
    // later one replaces the earlier.
    std::function<void()> dialogCompletion;

    bool isAnyWheelSpinning() const override { return spinning; }
    // With the defaults this is 10 times 9, so 90 credits is the line between a spin that goes out
    // and one that is refused.
    std::int64_t totalBet() const override { return bet * lines; }
    int lineAmount() const override { return lines; }
    std::int64_t betAmount() const override { return bet; }
    void setBetsLocked(bool locked) override { note(locked ? "lock bets" : "unlock bets"); }
    void purchaseCredits(bool outOfCredits) override {
        note(outOfCredits ? "store (out of credits)" : "store");
    }
    void startSpinPresentation(int lineCount, std::int64_t totalBet, std::int64_t previewXP) override {
        note("start " + std::to_string(lineCount) + " lines, spent " + std::to_string(totalBet) + ", xp " +
             std::to_string(previewXP));
    }
    void setStopItems(const std::array<int, 9>& items) override {
        stopItems = items;
        note("stop items");
    }
    void stopWheelsWithError() override { note("stop with error"); }
    void evalArrow() override { note("arrow"); }
    void clearDeductionSimulation() override { note("clear spent"); }
    void balanceRollUp() override { note("roll up"); }
    void settleBalance() override { note("settle balance"); }
    void flyCoinsIn(const std::vector<CoinGroupAt>& groups) override {
        coins = groups;
        note("coins");
    }
    void tournamentEndSequence() override { note("tournament end"); }
    void removeLeaderboardRefreshNotification() override {}
    void processLeaderboardSpin(const std::vector<LeaderboardEntryData>&, std::int64_t,
                                const std::array<json, 4>&, std::int64_t winAmount, std::int64_t) override {
        note("leaderboard win " + std::to_string(winAmount));
    }
    void evaluateActivePowerupQuantity() override {}
    void showSpinError(int errorCode) override { note("error dialog " + std::to_string(errorCode)); }
    void showQuestPopups(const std::vector<QuestInfo>&) override {}
    void playEffect(const char* role) override { note(std::string("sound ") + role); }
    void showWinningLine(const WinningBetData& line) override {
        shownLines.push_back(line.lineNumber);
        note("line " + std::to_string(line.lineNumber));
    }
    void hideWinningLines() override { note("lines hidden"); }
    void returnLinesOverReels() override {}
    std::int64_t meterLevel() const override { return level; }
    void showModelExperience(double, double) override {
        // Reads the user model and ignores the arguments, so the entry shows what the model held
        // at the moment the meter was told to move.
        note("meter " + std::to_string(UserInfo::getInstance().experienceLevelXP));
    }
    void showLevelUp(std::function<void()> completion) override {
        dialogCompletion = std::move(completion);
        note("level-up dialog");
    }
    void showRateUs(std::function<void()> completion) override {
        dialogCompletion = std::move(completion);
        note("rate us");
    }
    void evalMinigameAndSpinPermission() override { note("post-spin chain"); }

    bool saw(const std::string& entry) const { return std::ranges::find(trail, entry) != trail.end(); }
    void note(std::string entry) { trail.push_back(std::move(entry)); }
};

class SpinRoadTest : public DatabaseFixture {
protected:
    // The model and the road start with the same 1000 credits. The 40 experience points are the
    // base for the preview and for telling the server's figure from it.
    void SetUp() override {
        DatabaseFixture::SetUp();
        auto& user = UserInfo::getInstance();
        user.creditBalance = 1000;
        user.experienceLevel = 1;
        user.experienceLevelXP = 40;
        road.setMachineId(3);
        road.setCreditBalance(1000);
        road.setCanSpinMachine(true);
        // Only these three types matter here, so tests can compare the list of raised types as a
        // whole.
        spinEvents.listen({"AUTOSPIN_CANCEL", "MACHINE_SPIN_START", "MACHINE_SPIN_STOP"});
    }

    // A spin reply: the balance after it, its winning lines, and whatever else the test adds.
    static json reply(double balance, json lines = json::array(), json extra = json::object()) {
        // Each symbol number mirrors its key, from 11 for "1t" to 33 for "3b", so a test can see
        // which key landed in which place of the stop items.
        json body = {{"wheels",
                      {{"1t", 11},
                       {"1m", 12},
                       {"1b", 13},
                       {"2t", 21},
                       {"2m", 22},
                       {"2b", 23},
                       {"3t", 31},
                       {"3m", 32},
                       {"3b", 33}}},
                     {"winnings", 0},
                     {"winning_lines", lines},
                     {"credit_balance", balance},
                     {"level_progress", {{"level", 1}, {"range", 1000}, {"exp", 125}}}};
        // The winnings are summed from the lines so that the two always agree in a test's reply.
        std::int64_t won = 0;
        for (const auto& line : lines) {
            won += line["amt"].get<std::int64_t>();
        }
        body["winnings"] = won;
        // The merge comes last and replaces whole top-level values. A test that passes its own
        // level_progress must therefore give level, range and exp together, since the defaults
        // inside it are lost.
        body.update(extra);
        return body;
    }

    // Sends a spin, answers it and lets the reels stop once the road holds the reply.
    void spinAndStop(const json& body) {
        // The answer comes at once, but the road holds it until 0.8 s after sending, so the clock
        // moves that far before the reels are reported stopped. When this returns, the clock
        // stands at the moment of the stop, and a test's later advances count from there.
        road.pullHandle();
        respond(lastIndex(), signedReply(body));
        advance(0.8);
        road.lastWheelStopped();
    }

    EventRecorder spinEvents;
    RecordingScreen screen;
    std::shared_ptr<ObjectiveInfo> objectives = std::make_shared<ObjectiveInfo>(0, 10);
    // Declared last because it is built from the screen and the objectives. Members are destroyed
    // in reverse order, so the road goes before the screen it refers to.
    SpinRoad road{screen, objectives};
};

TEST_F(SpinRoadTest, ATapLocksTheBetStartsThePresentationAndSendsTheSpin) {
    UserInfo::getInstance().creditBalance = 90;  // exactly the total bet is enough
    road.pullHandle();

    EXPECT_FALSE(road.canSpinMachine());
    // The preview is the starting 40 plus the 90 credits bet, which makes 130, and it is shown
    // before any answer. The exact list also proves that the screen is told nothing else at this
    // point.
    EXPECT_EQ(screen.trail, (std::vector<std::string>{"lock bets", "start 9 lines, spent 90, xp 130"}));
    EXPECT_EQ(spinEvents.types(), (std::vector<std::string>{"MACHINE_SPIN_START"}));
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(request(0).url.find("PULL_HANDLE"), std::string::npos);
    EXPECT_EQ(field(0, "machine_id"), "3");
    EXPECT_EQ(field(0, "lines"), "9");
    EXPECT_EQ(field(0, "bet"), "10");
    EXPECT_EQ(field(0, "multiplier_id"), "0");
    EXPECT_EQ(field(0, "minigames"), "[1,2,3,4]");

    road.pullHandle();  // a second tap while it runs
    EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(SpinRoadTest, ATapIsRefusedWhileAReelSpinsOrWhenTheCreditsFallShort) {
    // This refusal is silent: the trail checked further down holds only the store entry from the
    // second tap.
    screen.spinning = true;
    road.pullHandle();
    EXPECT_TRUE(http.requests().empty());

    screen.spinning = false;
    // One credit short of the total bet of 90. The store opens and autospin ends, but the
    // permission to spin stays, since no spin was started.
    UserInfo::getInstance().creditBalance = 89;
    road.pullHandle();
    EXPECT_TRUE(http.requests().empty());
    EXPECT_EQ(screen.trail, (std::vector<std::string>{"store (out of credits)"}));
    EXPECT_EQ(spinEvents.types(), (std::vector<std::string>{"AUTOSPIN_CANCEL"}));
    EXPECT_TRUE(road.canSpinMachine());
}

TEST_F(SpinRoadTest, TheReplyGivesTheStopSymbolsAfterTheHoldAndTheBalanceOnlyAtTheStop) {
    road.pullHandle();
    respond(0, signedReply(reply(955)));
    advance(0.5);
    EXPECT_FALSE(screen.saw("stop items")) << "held until 800 ms after sending";
    // The hold counts from sending and not from the answer: 0.5 plus 0.31 passes the 0.8 s mark.
    advance(0.31);
    ASSERT_TRUE(screen.saw("stop items"));
    EXPECT_EQ(screen.stopItems, (std::array<int, 9>{11, 12, 13, 21, 22, 23, 31, 32, 33}));
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1000) << "the balance waits for the reels";

    road.lastWheelStopped();
    // The model takes the server's 955 as it stands. Working it out locally would give 1000 - 90 =
    // 910.
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 955);
    EXPECT_TRUE(screen.saw("unlock bets"));
    EXPECT_TRUE(screen.saw("settle balance"));
    EXPECT_TRUE(screen.saw("sound SOUND_NO_WIN"));
    EXPECT_EQ(spinEvents.types().back(), "MACHINE_SPIN_STOP");
}

TEST_F(SpinRoadTest, WithoutANewLevelTheMeterShowsTheServersExperienceAtTheStop) {
    spinAndStop(reply(955));
    // The preview was 40 + 90 = 130; the server counted 125, and its value is what shows.
    EXPECT_TRUE(screen.saw("meter 125"));
    // With no win and no new level nothing delays the chain, so it runs within the call that
    // reports the stop, without the clock moving on.
    EXPECT_EQ(screen.trail.back(), "post-spin chain");
}

TEST_F(SpinRoadTest, EachErrorCodeTakesItsRoadAndNothingIsResent) {
    struct Case {
        int code;
        std::string follows;  // empty: nothing more
    };
    for (const Case& c : std::vector<Case>{{1002, "tournament end"},
                                           {1003, "store (out of credits)"},
                                           {1004, ""},
                                           {101, "error dialog 101"},
                                           {1000, "error dialog 1000"}}) {
        SCOPED_TRACE(c.code);
        // All five passes share one road and one screen, so the records are cleared and requests
        // are counted from the number already sent.
        screen.trail.clear();
        spinEvents.raised.clear();
        const std::size_t sent = http.requests().size();
        road.pullHandle();
        // This code is not sent by the server. It is what a failed transport turns into, so this
        // pass fails the request instead of answering it.
        if (c.code == 101) {
            fail(lastIndex(), {.status = 0, .message = "no route"});
        } else {
            respond(lastIndex(), signedReply({{"error", 1}, {"code", c.code}, {"message", "no"}}));
        }
        // No time passes here, which shows that an error is handled on delivery and does not wait
        // for the 0.8 s hold that a good reply gets.
        advance(0);
        EXPECT_EQ(http.requests().size(), sent + 1);
        EXPECT_TRUE(road.canSpinMachine());
        EXPECT_TRUE(screen.saw("stop with error"));
        EXPECT_TRUE(screen.saw("clear spent"));
        // Exactly one cancel is expected, also for code 1003, which opens the store as well.
        EXPECT_EQ(spinEvents.types(), (std::vector<std::string>{"MACHINE_SPIN_START", "AUTOSPIN_CANCEL"}));
        // Checks both directions: the entry that belongs to the code must be there and the other
        // must not. For 1004 the expected text is empty, so neither may appear.
        for (const std::string other : {"tournament end", "store (out of credits)"}) {
            EXPECT_EQ(screen.saw(other), other == c.follows) << other;
        }
        EXPECT_EQ(
            std::ranges::any_of(screen.trail, [](const auto& e) { return e.starts_with("error dialog"); }),
            c.follows.starts_with("error dialog"));
        EXPECT_FALSE(screen.saw("roll up"));
        advance(1.0);
        EXPECT_TRUE(screen.saw("roll up")) << "the bar rolls up to the true balance 1 s later";

        // The reels still come to rest after an error, and this call must not treat that as the
        // end of a good spin.
        road.lastWheelStopped();
        EXPECT_EQ(UserInfo::getInstance().creditBalance, 1000) << "a failed spin changes no balance";
        EXPECT_FALSE(screen.saw("coins"));
        EXPECT_FALSE(screen.saw("sound SOUND_NO_WIN")) << "a failed spin presents nothing";
    }
}

TEST_F(SpinRoadTest, CoinsGroupByTheThirdReelsRowTopFirst) {
    const std::vector<WinningBetData> bets = [] {
        std::vector<WinningBetData> list{{1, {2, 5, 8}}, {4, {1, 4, 7}}, {2, {1, 5, 8}}, {9, {3, 5, 9}}};
        list[0].amt = 30;
        list[1].amt = 5;
        list[2].amt = 12;
        list[3].amt = 7;
        return list;
    }();
    const auto groups = SpinRoad::coinGroups(bets);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].y, 100.0f);
    EXPECT_EQ(groups[0].amt, 5);
    EXPECT_EQ(groups[1].y, 160.0f);
    EXPECT_EQ(groups[1].amt, 42);
    EXPECT_EQ(groups[2].y, 220.0f);
    EXPECT_EQ(groups[2].amt, 7);
    EXPECT_TRUE(SpinRoad::coinGroups({}).empty());
}

TEST_F(SpinRoadTest, AWinFliesCoinsShowsEachLineForOneSecondAndPausesBeforeTheChain) {
    const json lines = json::array({{{"line_number", 2}, {"spots", {1, 4, 7}}, {"amt", 20}},
                                    {{"line_number", 5}, {"spots", {2, 5, 8}}, {"amt", 30}},
                                    {{"line_number", 7}, {"spots", {3, 5, 7}}, {"amt", 10}}});
    spinAndStop(reply(1000 - 90 + 60, lines));
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 970);
    ASSERT_EQ(screen.coins.size(), 2u);
    EXPECT_EQ(screen.coins[0].amt, 30);
    EXPECT_FALSE(screen.saw("sound SOUND_NO_WIN"));
    EXPECT_TRUE(screen.saw("leaderboard win 60"));
    // The first line appears at the stop itself, before the clock moves.
    EXPECT_EQ(screen.shownLines, (std::vector<int>{2}));
    EXPECT_FALSE(screen.saw("post-spin chain"));

    // Times from here add up from the stop. The chain is still waiting at 0.59 s and has run by
    // 0.61 s. The second line shows by 1.01 s, the third by 2.01 s, and the lines are hidden by
    // 3.01 s. The chain does not wait for the line display to finish.
    advance(0.59);
    EXPECT_FALSE(screen.saw("post-spin chain"));
    advance(0.02);
    EXPECT_TRUE(screen.saw("post-spin chain"));
    advance(0.40);
    EXPECT_EQ(screen.shownLines, (std::vector<int>{2, 5}));
    advance(1.0);
    EXPECT_EQ(screen.shownLines, (std::vector<int>{2, 5, 7}));
    EXPECT_FALSE(screen.saw("lines hidden"));
    advance(1.0);
    EXPECT_TRUE(screen.saw("lines hidden"));

    // A new spin in the middle of a cycle ends it.
    spinAndStop(reply(1000, lines));
    road.pullHandle();
    const auto shown = screen.shownLines.size();
    // Three seconds would be enough for the rest of the old cycle, so an unchanged count means
    // that its remaining steps were dropped.
    advance(3);
    EXPECT_EQ(screen.shownLines.size(), shown);
}

TEST_F(SpinRoadTest, ANewLevelWithRewardsPlaysTheFinaleAndOpensTheDialogLater) {
    // The user starts at level 1, so level 2 is new, and it is the rewards that bring the finale
    // and the dialog. The experience restarts at 5, which is what the meter must show.
    json body = reply(1250, json::array(),
                      {{"level_progress", {{"level", 2}, {"range", 2000}, {"exp", 5}}},
                       {"level_up_rewards", {{"CREDITS", 250}}}});
    spinAndStop(body);
    EXPECT_TRUE(screen.saw("meter 5"));
    EXPECT_TRUE(screen.saw("sound finale1"));
    // The permission is held back while the dialog is still to come, so no new spin can start in
    // between.
    EXPECT_FALSE(road.canSpinMachine());
    EXPECT_FALSE(screen.saw("level-up dialog"));
    advance(1.31);
    ASSERT_TRUE(screen.saw("level-up dialog"));
    EXPECT_EQ(screen.trail[screen.trail.size() - 2], "roll up") << "nothing won: the bar rolls up first";
    EXPECT_FALSE(screen.saw("post-spin chain"));
    // Closing the dialog is what continues the game; until then the chain must not have run.
    screen.dialogCompletion();
    EXPECT_EQ(screen.trail.back(), "post-spin chain");
}

TEST_F(SpinRoadTest, ANewLevelWithoutRewardsGoesStraightOn) {
    // The same new level as in the test above but without level_up_rewards, so the chain follows
    // at the stop with no dialog to wait for.
    spinAndStop(reply(955, json::array(), {{"level_progress", {{"level", 2}, {"range", 2000}, {"exp", 5}}}}));
    EXPECT_FALSE(screen.saw("sound finale1"));
    EXPECT_EQ(screen.trail.back(), "post-spin chain");
}

TEST_F(SpinRoadTest, TheRateUsPromptFollowsOnlyAPlainLosingSpin) {
    // Raises the counter by the full requirement in one step, so the next quiet spin is due for
    // the prompt.
    QMReview::incrementCounter(QMReview::SPINS_REQUIRED);
    spinAndStop(reply(955));
    ASSERT_TRUE(screen.saw("rate us"));
    // The prompt takes the chain's place at the stop, and the chain runs only from its completion.
    // Losing that callback would leave the game waiting after the dialog closes.
    EXPECT_FALSE(screen.saw("post-spin chain"));
    screen.dialogCompletion();
    EXPECT_EQ(screen.trail.back(), "post-spin chain");

    // The search covers the whole trail, so the first prompt has to be removed before its absence
    // can be checked.
    screen.trail.clear();
    road.setCanSpinMachine(true);
    spinAndStop(reply(955, json::array({{{"line_number", 1}, {"spots", {2, 5, 8}}, {"amt", 20}}})));
    EXPECT_FALSE(screen.saw("rate us"));
}

// Every spin counts; only a quiet one at 80 or more brings the prompt.
TEST_F(SpinRoadTest, ThePromptWaitsForTheEightiethCountedSpinAndItMustBeQuiet) {
    const json line = json::array({{{"line_number", 1}, {"spots", {2, 5, 8}}, {"amt", 20}}});
    // The spin is counted before the check: 79 + 1 reaches 80 and brings the prompt, while 78 + 1
    // stops at 79. The last three cases also reach 80, but a win, a minigame or a new level keeps
    // the prompt away.
    const struct {
        const char* spin;
        int countBefore;
        json lines;
        json extra;
        bool prompt;
    } cases[] = {
        {"79th quiet spin", 78, json::array(), json::object(), false},
        {"80th quiet spin", 79, json::array(), json::object(), true},
        {"80th spin wins", 79, line, json::object(), false},
        {"80th spin brings a minigame",
         79,
         json::array(),
         {{"minigame", {{"id", 5}, {"type", 1}, {"multiplier", 1}, {"options", json::array()}}}},
         false},
        {"80th spin raises the level",
         79,
         json::array(),
         {{"level_progress", {{"level", 2}, {"range", 100}, {"exp", 0}}}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spin);
        // Sets the counter outright, so what earlier cases added does not matter.
        QMReview::adminSetViewCount(c.countBefore);
        // The model keeps the level a reply brings, so it is put back to 1. Otherwise a case that
        // follows a level rise would no longer start from the same place.
        UserInfo::getInstance().experienceLevel = 1;
        screen.level = 1;
        screen.trail.clear();
        road.setCanSpinMachine(true);
        spinAndStop(reply(955, c.lines, c.extra));
        // Holds for all five cases, so a spin that may not show the prompt still moves the
        // counter.
        EXPECT_EQ(QMReview::getCounterValue(), c.countBefore + 1);
        EXPECT_EQ(screen.saw("rate us"), c.prompt);
        // Lets the steps a spin left on the clock, such as the chain after a win, run out before
        // the next case clears the trail.
        advance(2);
    }
}

TEST_F(SpinRoadTest, AReplyAfterTheMachineWasLeftChangesTheModelAndCallsNothing) {
    road.pullHandle();
    // The machine is left while the request is still unanswered. The trail is cleared afterwards
    // because the tap has already left its own entries.
    road.destroy();
    screen.trail.clear();
    respond(0, signedReply(reply(955, json::array(),
                                 {{"level_progress", {{"level", 3}, {"range", 10}, {"exp", 2}}}})));
    // Two seconds cover the 0.8 s hold and the 1.31 s by which a level-up dialog would open, so a
    // late call to the screen would be caught.
    advance(2);
    EXPECT_EQ(UserInfo::getInstance().experienceLevel, 3) << "the server has acted; the model hears it";
    EXPECT_TRUE(screen.trail.empty());
}

TEST_F(SpinRoadTest, AnErrorAfterTheMachineWasLeftCallsNothing) {
    road.pullHandle();
    road.destroy();
    screen.trail.clear();
    // On a machine still in use, code 1002 starts the tournament end, so an empty trail shows that
    // this road is cut off as well.
    respond(0, signedReply({{"error", 1}, {"code", 1002}, {"message", "over"}}));
    advance(2);
    EXPECT_TRUE(screen.trail.empty());
}

}  // namespace
