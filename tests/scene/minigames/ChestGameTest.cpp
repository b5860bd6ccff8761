/*
 * Plays the chest game from the offer to the hand-back to its host, with scripted draws, a manual
 * clock and recorded requests and sounds. Opening a chest settles the reward at once, but the
 * request follows a second later, and the results dialog appears after the server's reply. Closing
 * that dialog runs the host's callback. Tests set the machine id before hosting the game, because
 * an offer without options sends its request as soon as it is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "minigames/DialogMinigameEnded.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/chestGame/ChestGameTreasureChest.h"
#include "scene/minigames/MinigameFixture.h"

namespace {

using minigame_testing::MinigameTest;

std::vector<MinigameOption> options(int count) {
    std::vector<MinigameOption> list;
    for (int i = 0; i < count; ++i) {
        list.push_back({"CREDITS", 100 * (i + 1)});
    }
    return list;
}

struct ChestGameTest : MinigameTest {
    ChestGameTest() {
        addPicture("chest", 100, 90);
        addPicture("chest_top", 100, 40);
        addPicture("chest_bottom", 100, 55);
        addPicture("scale_black_rounded_20", 22, 22);
        setRandomDraws({0.0});  // the shuffle keeps the server's order, so chests can be named
    }

    std::shared_ptr<ChestGame> shownGame(std::vector<MinigameOption> offered, int multiplier = 1) {
        auto game = ChestGame::create(MinigameInfo(41, 1, multiplier, std::move(offered)));
        game->machineId = 7;
        host(game);
        return game;
    }

    // Takes the bounds in stage coordinates and taps their middle, so a chest in a shrunken layout
    // is hit as well.
    void tapChest(const ChestGameTreasureChest& chest) {
        const engine::Rectangle where = chest.getBounds(nullptr);
        tap(where.x + where.width / 2.0f, where.y + where.height / 2.0f);
    }
};

TEST_F(ChestGameTest, RowsOfThreeStepDownAndRightAndAThirdRowShrinksIntoTheFrame) {
    const auto five = shownGame(options(5));
    ASSERT_EQ(five->chests().size(), 5u);
    // Chests stand 150 apart. The second row starts 75 further right and 60 lower, at (103, 270).
    const std::vector<engine::Point> expected = {{28, 210}, {178, 210}, {328, 210}, {103, 270}, {253, 270}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Point at = five->chests()[i]->localToGlobal({0, 0});
        EXPECT_FLOAT_EQ(at.x, expected[i].x);
        EXPECT_FLOAT_EQ(at.y, expected[i].y);
    }

    // Seven chests would put the third row's base line at 330, under the screen.
    const auto seven = shownGame(options(7));
    // The frame reaches from 25 to 455 across and from 10 to 310 down; each chest must stay inside
    // it at its drawn size.
    const engine::Rectangle frame{25.0f, 10.0f, 430.0f, 300.0f};
    for (const auto& chest : seven->chests()) {
        const engine::Rectangle box = chest->getBounds(nullptr);
        EXPECT_GE(box.x, frame.x);
        EXPECT_LE(box.x + box.width, frame.x + frame.width);
        EXPECT_GE(box.y, 70.0f) << "below the title";
        EXPECT_LE(box.y + box.height, frame.y + frame.height);
    }
    const engine::Point lastRow = seven->chests()[6]->localToGlobal({0, 0});
    const engine::Point firstRow = seven->chests()[0]->localToGlobal({0, 0});
    EXPECT_GT(lastRow.x, firstRow.x) << "each row still shifted right of the one above";
}

TEST_F(ChestGameTest, OnlyTheFirstTapCountsAndTheTallyGoesOneSecondLater) {
    const auto game = shownGame({{"CREDITS", 500}, {"MULTIPLIER_X3", 5}, {"CREDITS", 0}});
    const auto chests = game->chests();
    tapChest(*chests[1]);
    tapChest(*chests[0]);  // a quick second tap on another chest
    tapChest(*chests[1]);  // and on the opened one
    EXPECT_TRUE(chests[1]->isOpen());
    EXPECT_FALSE(chests[0]->isOpen());
    EXPECT_FALSE(chests[2]->isOpen());
    EXPECT_EQ(game->chosenChest(), chests[1]);
    // The 5 comes from the opened chest alone. Credits of 0 show that the tap on the first chest,
    // worth 500, added nothing.
    EXPECT_EQ(game->rewards().multiplierX3, 5);
    EXPECT_EQ(game->rewards().credits, 0);
    ASSERT_NE(chests[1]->rewardLabel(), nullptr);
    EXPECT_EQ(chests[1]->rewardLabel()->text(), "x5");
}

TEST_F(ChestGameTest, OpeningSoundsAtOnceAndAfterThreeTenthsThenTheRequestAtOneSecond) {
    const auto game = shownGame({{"CREDITS", 1200}, {"CREDITS", 300}});
    // A real tap takes frames of its own; pressing the button counts from the moment it opened.
    const auto chest = game->chests()[0];
    const auto button = chest->chestButton();
    button->dispatchEventWith(engine::Event::TRIGGERED, true);
    EXPECT_EQ(effects, std::vector<std::string>{"chest_open"});
    EXPECT_NE(chest->reward(), nullptr);
    // The reward exists as soon as the chest opens but starts fully transparent; by the end of
    // this test it has risen to y -30 and is opaque.
    EXPECT_EQ(chest->reward()->alpha(), 0.0f);

    // The steps add up to 0.29, 0.31, 0.98 and 1.00 seconds, so the chime and the request are each
    // checked just before and just after they are due.
    advance(0.29);
    EXPECT_EQ(effects.size(), 1u);
    advance(0.02);
    EXPECT_EQ(effects, (std::vector<std::string>{"chest_open", "positive_chime_long"}));

    advance(0.67);
    EXPECT_TRUE(http.requests().empty());
    advance(0.02);
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.last().field("machine_id"), "7");
    EXPECT_EQ(nlohmann::json::parse(*http.last().field("rewards"))["CREDITS"], 1200);
    EXPECT_FLOAT_EQ(chest->reward()->y(), -30.0f);
    EXPECT_FLOAT_EQ(chest->reward()->alpha(), 1.0f);
}

TEST_F(ChestGameTest, TheHostMayDestroyTheGameInsideTheCallbackAfterTheResultsSlideAway) {
    auto game = shownGame({{"CREDITS", 100}}, 3);
    // A weak pointer watches the game without keeping it alive, so expired() tells whether some
    // timer, closure or dialog still holds it.
    std::weak_ptr<ChestGame> watched = game;
    tapChest(*game->chests()[0]);
    // Just past the one second after which the request goes out, so there is something to answer.
    advance(1.05);
    http.respondNext(acceptedReply(4300));
    advance(0);
    const auto results = shownOn<DialogMinigameEnded>(*game);
    ASSERT_NE(results, nullptr);
    game.reset();  // from here only the stage holds the game
    advance(0.35);
    tapButton(results->closeButton());
    advance(0.5);
    EXPECT_EQ(callbacks, 1);
    // The fixture's pointer to the ended game has to go as well, or it would keep the game alive
    // and the next check would fail.
    endedGame.reset();
    EXPECT_TRUE(watched.expired()) << "nothing of the game outlives its host";
    advance(2);  // no timer of the game fires after it has gone
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ChestGameTest, AnOfferWithoutOptionsSendsTheEmptyTallyOnceShown) {
    // A missing list and an empty one must behave alike.
    for (const auto& offered : {std::optional<std::vector<MinigameOption>>{},
                                std::optional<std::vector<MinigameOption>>{std::vector<MinigameOption>{}}}) {
        SCOPED_TRACE(offered.has_value());
        // Requests pile up over both rounds, so the count before each round is the base for its
        // checks.
        const auto before = http.requests().size();
        auto game = ChestGame::create(MinigameInfo(42, 1, 1, offered));
        game->machineId = 7;
        advance(0);
        EXPECT_EQ(http.requests().size(), before) << "not before the host has shown it";
        host(game);
        ASSERT_EQ(http.requests().size(), before + 1);
        EXPECT_EQ(http.last().field("machine_id"), "7");
        EXPECT_EQ(nlohmann::json::parse(*http.last().field("rewards"))["CREDITS"], 0);
        http.respondNext(acceptedReply(100));
        advance(0.4);
        const auto results = shownOn<DialogMinigameEnded>(*game);
        ASSERT_NE(results, nullptr);
        // With nothing won, the results dialog shows its sorry text.
        EXPECT_NE(results->sorryText(), nullptr);
        game->removeFromParent();
        game->destroy();
    }
}

}  // namespace
