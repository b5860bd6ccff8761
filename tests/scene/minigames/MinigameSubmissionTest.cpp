/*
 * Follows a finished game from its tally to the host's callback, with each test choosing the
 * server's reply. An accepted tally updates the balance and shows the results, and closing them
 * calls the host. A failure that leaves the payment in doubt offers a retry with the same fields,
 * while an error code shows an error whose button ends the game without results. The daily wheel
 * has its own command, shows its retry on the host's container and calls back without a results
 * dialog. The clock has to be advanced after a reply before its outcome is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UserInfo.h"
#include "dialogs/DialogConnectionError.h"
#include "dialogs/DialogError.h"
#include "minigames/DialogMinigameEnded.h"
#include "scene/minigames/MinigameFixture.h"

namespace {

using minigame_testing::MinigameTest;
using minigame_testing::PickedGame;

struct MinigameSubmissionTest : MinigameTest {
    // The same list serves as the offer and as what was won, and it is tallied before the game is
    // hosted. Nothing is sent until the test asks for it, so each test controls the moment of
    // submission.
    std::shared_ptr<PickedGame> playedGame(const std::vector<MinigameOption>& won, int multiplier = 1) {
        auto game = std::make_shared<PickedGame>(MinigameInfo(77, 1, multiplier, won));
        game->machineId = 12;
        game->win(won);
        host(game);
        return game;
    }

    // The fields that make a submission what it is: which offer, which machine, what was won.
    std::vector<std::optional<std::string>> submittedFields(const engine::FakeHttpClient::Request& request) {
        // A field that was not sent comes back as an empty optional, so two submissions are equal
        // only if they also lack the same fields.
        return {request.field("command"), request.field("minigame_id"), request.field("machine_id"),
                request.field("rewards")};
    }

    // Fires the button's event directly instead of touching the screen at its position, which lets
    // a test press twice in a row.
    void pressButton(const std::shared_ptr<MessageDialog>& dialog) {
        dialog->button()->dispatchEventWith(engine::Event::TRIGGERED, true);
    }
};

TEST_F(MinigameSubmissionTest, TheTallyGoesWithAllFiveKeysAndTheResultsComeBeforeTheCallback) {
    UserInfo::getInstance().creditBalance = 1000;
    const auto game = playedGame({{"CREDITS", 100}});
    game->sendRewardToServer();
    game->sendRewardToServer();  // one submission at a time
    ASSERT_EQ(http.pending().size(), 1u);
    EXPECT_EQ(http.last().field("command"), "SUBMIT_MINIGAME_RESULTS");
    EXPECT_EQ(http.last().field("minigame_id"), "77");
    EXPECT_EQ(http.last().field("machine_id"), "12");
    // Kinds that were not won are sent as 0 and not left out.
    EXPECT_EQ(nlohmann::json::parse(*http.last().field("rewards")), (nlohmann::json{{"CREDITS", 100},
                                                                                    {"MULTIPLIER_X2", 0},
                                                                                    {"MULTIPLIER_X3", 0},
                                                                                    {"MULTIPLIER_X4", 0},
                                                                                    {"MULTIPLIER_X5", 0}}));

    // The reply says 1300 although 1000 plus the 100 won is 1100, so the balance must come from
    // the server and not from a sum made on the client.
    http.respondNext(acceptedReply(1300));
    advance(0);
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 1300);
    const auto results = shownOn<DialogMinigameEnded>(*game);
    ASSERT_NE(results, nullptr);
    // Lets the results slide in before the close button is tapped at its place on the screen.
    advance(0.35);
    EXPECT_EQ(callbacks, 0);

    tapButton(results->closeButton());
    advance(0.2);
    EXPECT_EQ(callbacks, 0) << "the callback waits for the slide to end";
    advance(0.2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(endedGame, game);
    // The host destroyed the game inside its callback; the pointers held here keep the object
    // alive so its state can still be read.
    EXPECT_TRUE(game->isDestroyed());

    game->sendRewardToServer();  // a game that ended sends nothing more
    advance(1);
    EXPECT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(MinigameSubmissionTest, EveryFailureThatMayHaveBeenPaidOffersARetryOfTheIdenticalTally) {
    struct Case {
        const char* what;
        std::function<void(engine::FakeHttpClient&)> fail;
    };
    const std::vector<Case> cases = {
        {"no connection",
         [](engine::FakeHttpClient& h) {
             h.failNext({0, "offline"});
         }},
        {"a cut-off reply", [](engine::FakeHttpClient& h) { h.respondNext("{\"credit_bal"); }},
        {"a reply that fails its signature",
         [](engine::FakeHttpClient& h) {
             // The reply is signed properly and then only its hash is swapped, so the signature is
             // the one thing wrong with it. Its balance of 9999 would show up below if the reply
             // were believed.
             auto reply = nlohmann::json::parse(acceptedReply(9999));
             reply["hash"] = "0123456789abcdef0123456789abcdef";
             h.respondNext(reply.dump());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo::getInstance().creditBalance = 1000;
        // The counter belongs to the fixture and all cases run in one test, so it starts again at
        // zero for each.
        callbacks = 0;
        const auto game = playedGame({{"CREDITS", 250}, {"MULTIPLIER_X3", 2}}, 2);
        game->sendRewardToServer();
        // Taken before the failure, so the retry is compared with what was really sent first.
        const auto first = submittedFields(http.last());

        c.fail(http);
        advance(0);
        const auto retry = shownOn<DialogConnectionError>(*game);
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(shownOn<DialogError>(*game), nullptr);
        EXPECT_EQ(UserInfo::getInstance().creditBalance, 1000) << "nothing is shown as paid yet";
        advance(0.35);

        // Requests from earlier cases stay in the list, so the retry is counted from here.
        const auto before = http.requests().size();
        pressButton(retry);
        pressButton(retry);
        ASSERT_EQ(http.requests().size(), before + 1) << "one retry, one request";
        EXPECT_EQ(submittedFields(http.last()), first);

        http.respondNext(acceptedReply(1500));
        advance(0.4);
        ASSERT_NE(shownOn<DialogMinigameEnded>(*game), nullptr);
        EXPECT_EQ(UserInfo::getInstance().creditBalance, 1500);
        EXPECT_EQ(callbacks, 0);
        // The results are never closed in this test, so the host's callback does not run and the
        // game has to be removed by hand before the next case.
        game->removeFromParent();
        game->destroy();
    }
}

TEST_F(MinigameSubmissionTest, ARefusalShowsTheServersCodeAndItsCloseEndsTheGameWithoutResults) {
    for (const int code : {1000, 1005, 1013}) {
        SCOPED_TRACE(code);
        callbacks = 0;
        // Also lets go of the previous code's game, so the check below can only be met by this
        // one.
        endedGame = nullptr;
        UserInfo::getInstance().creditBalance = 1000;
        const auto game = playedGame({{"CREDITS", 100}});
        game->sendRewardToServer();
        // An error code is a definite answer, unlike a lost or damaged reply, which is why it
        // leads to an error and not to a retry.
        http.respondNext(refusal(code));
        advance(0);

        const auto error = shownOn<DialogError>(*game);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->errorCode(), code);
        EXPECT_EQ(shownOn<DialogConnectionError>(*game), nullptr);
        advance(0.35);
        const auto before = http.requests().size();
        pressButton(error);
        advance(0.4);

        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(endedGame, game);
        EXPECT_EQ(http.requests().size(), before) << "a refusal is not sent again";
        EXPECT_EQ(shownOn<DialogMinigameEnded>(*game), nullptr);
        EXPECT_EQ(UserInfo::getInstance().creditBalance, 1000);
    }
}

TEST_F(MinigameSubmissionTest, TheDailyWheelWritesTheSixFiguresIntoTheHostsRecordBeforeItsCallback) {
    // The test and the game share this record, so what the game writes can be read here without
    // asking the game for it.
    auto record = std::make_shared<DailyBonusInfo>();
    auto dialogHost = engine::Sprite::create();
    stage->addChild(dialogHost);
    // The usual host helper is not used: this game sits inside another container, and its callback
    // is expected to receive null instead of the game.
    auto game = std::make_shared<PickedGame>(MinigameInfo(31, 3, 1, std::vector<MinigameOption>{}));
    game->win({{"CREDITS", 400}});
    game->dailyBonusInfo = record;
    std::vector<std::int64_t> seenAtCallback;
    game->onGameCompleteCallback = [&](const std::shared_ptr<Minigame>& ended) {
        ++callbacks;
        EXPECT_EQ(ended, nullptr);
        // The figures are copied during the callback. A game that filled the record only
        // afterwards would leave the old values here and fail the comparison below.
        seenAtCallback = {record->coinsToday,  record->coinsTomorrow,  record->dayCount,
                          record->friendCount, record->coinsPerFriend, record->friendMax};
    };
    dialogHost->addChild(game);

    game->sendDailyRewardToServer();
    EXPECT_EQ(http.last().field("command"), "SUBMIT_DAILY_SPIN_RESULTS");
    // No machine was set on this game, and the daily submission leaves the field out altogether.
    EXPECT_EQ(http.last().field("machine_id"), std::nullopt);
    const auto sent = submittedFields(http.last());

    // A lost reply: the retry dialog covers the screen from the host, the wheel stays as it is.
    http.failNext({0, "offline"});
    advance(0);
    const auto retry = shownOn<DialogConnectionError>(*dialogHost);
    ASSERT_NE(retry, nullptr);
    // Minus half of a 480 by 320 screen: the dialog covers all of it when the host's own origin
    // lies at the screen's centre.
    EXPECT_EQ(retry->x(), -240.0f);
    EXPECT_EQ(retry->y(), -160.0f);
    advance(0.35);
    pressButton(retry);
    EXPECT_EQ(submittedFields(http.last()), sent);

    http.respondNext(signedReply({{"credit_balance", 5400},
                                  {"daily_bonus",
                                   {{"coins_today", 400},
                                    {"coins_tomorrow", 600},
                                    {"day_count", 2},
                                    {"friend_count", 3},
                                    {"coins_per_friend", 50},
                                    {"friend_max", 10}}}}));
    // No button is pressed after this reply: the callback follows by itself.
    advance(0.5);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(seenAtCallback, (std::vector<std::int64_t>{400, 600, 2, 3, 50, 10}));
    EXPECT_EQ(UserInfo::getInstance().creditBalance, 5400);
    EXPECT_EQ(shownOn<DialogMinigameEnded>(*game), nullptr);
    EXPECT_EQ(shownOn<DialogMinigameEnded>(*dialogHost), nullptr);
}

}  // namespace
