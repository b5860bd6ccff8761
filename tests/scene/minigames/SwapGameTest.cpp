/*
 * Plays the shell game on a fake clock, from the start button through the time to memorise the
 * rewards and the searches to the submitted tally. Each search names one shell of the pool, swaps
 * two while taps are ignored, and then takes a pick. A right pick is tallied and leaves the pool
 * for the next search; a wrong one ends the game. The pinned draws always name the pool's first
 * shell, so the tests know which shell is right. The waits follow the game's own timing, so they
 * must change along with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "minigames/swapGame/SwapGame.h"
#include "minigames/swapGame/SwapGameItem.h"
#include "scene/minigames/MinigameFixture.h"

namespace {

using minigame_testing::MinigameTest;

// The shells are laid out 0.6 s after the start and the rewards can be memorised for 3.0 s; the
// first search begins after that.
constexpr double kToFirstSearch = 0.6 + 3.0;

// All five differ, so just one shell fits each named reward. The credits add up to 700.
std::vector<MinigameOption> fiveRewards() {
    return {{"CREDITS", 100}, {"CREDITS", 200}, {"MULTIPLIER_X2", 3}, {"CREDITS", 400}, {"MULTIPLIER_X5", 1}};
}

struct SwapGameTest : MinigameTest {
    SwapGameTest() {
        addPicture("shell", 96, 72);
        addPicture("scale_black_rounded_20", 22, 22);
        // Every shuffle keeps its order and every draw names the pool's first shell, so each
        // search swaps the named shell with the one after it.
        setRandomDraws({0.0});
    }

    std::shared_ptr<SwapGame> shownGame(std::vector<MinigameOption> offered) {
        auto game = SwapGame::create(MinigameInfo(51, 4, 1, std::move(offered)));
        game->machineId = 9;
        host(game);
        return game;
    }

    // Returns just as the first search begins. With two or more shells the swap is still to run,
    // so a test that wants its tap to count must advance another second first.
    std::shared_ptr<SwapGame> startedGame(std::vector<MinigameOption> offered) {
        auto game = shownGame(std::move(offered));
        tapButton(game->startButton());
        advance(kToFirstSearch);
        return game;
    }

    // Aims 20 above the bottom edge of the item's bounds and not at their middle, because the
    // bounds are those of the whole item and not of its button alone.
    void tapShell(const SwapGameItem& shell) {
        const engine::Rectangle where = shell.getBounds(nullptr);
        tap(where.x + where.width / 2.0f, where.y + where.height - 20.0f);
    }

    // The rewards the server is sent, read back from the request.
    nlohmann::json sentRewards() { return nlohmann::json::parse(*http.last().field("rewards")); }
};

// "Watch Closely!" rises to the badge's row: its letters end short of a x3 badge.
TEST_F(SwapGameTest, WatchCloselyStandsClearOfThePowerupBadge) {
    addPicture("powerup_bg_border", 64, 64);
    addPicture("powerup_bg", 56, 56);
    auto game = SwapGame::create(MinigameInfo(51, 4, 3, fiveRewards()));
    host(game);
    ASSERT_NE(game->badge(), nullptr);
    tapButton(game->startButton());
    // The letters are measured only after the title has finished moving, with 0.05 s to spare.
    advance(SwapGame::kTitleMoveSeconds + 0.05);
    const auto& title = game->title();
    ASSERT_EQ(title->text(), "Watch Closely!");
    const engine::Rectangle letters = title->textBounds();
    const engine::Point left = title->localToGlobal({letters.x, letters.y});
    const engine::Point right = title->localToGlobal({letters.right(), letters.y});
    const engine::Rectangle badge = game->badge()->getBounds(nullptr);
    EXPECT_GE(left.x, badge.right()) << "the title's letters start right of the badge";
    EXPECT_NEAR((left.x + right.x) / 2.0f, game->localToGlobal({stage->stageWidth() / 2.0f, 0}).x, 1.0f)
        << "and stay centred on the screen";
}

TEST_F(SwapGameTest, FindingAllFiveShowsGreatJobAndSubmitsTwoPointTwoSecondsAfterTheLastPick) {
    const auto game = shownGame(fiveRewards());
    tapButton(game->startButton());
    tapButton(game->startButton());  // a second press lays nothing out twice
    advance(0.6);
    ASSERT_EQ(game->shells().size(), 5u);
    EXPECT_EQ(game->title()->text(), "Watch Closely!");
    tapShell(*game->shells()[0]);  // while the rewards are being memorised
    EXPECT_FALSE(game->canInteract());
    // The early tap took no shell out of play.
    EXPECT_EQ(game->pool().size(), 5u);
    advance(3.0);
    EXPECT_EQ(game->title()->text(), "Find the ");

    for (std::size_t found = 0; found < 5; ++found) {
        SCOPED_TRACE(found);
        const auto named = game->requiredShell();
        // Found shells leave the pool, so its first shell is always the next index: after two
        // finds it is shells()[2].
        ASSERT_EQ(named, game->shells()[found]);
        // A swap needs two shells. The last one is named without it, so there is nothing to wait
        // for.
        if (game->pool().size() > 1) {
            tapShell(*named);  // during the swap
            EXPECT_FALSE(named->isRevealed());
            advance(1.0);
        }
        EXPECT_TRUE(game->canInteract()) << "a single shell is named and touchable at once";
        tapShell(*named);
        EXPECT_TRUE(named->isRevealed());
        // The reveal has to pass before the next search. It is not waited for after the fifth
        // find, because the 2.2 s to the submission count from that pick.
        if (found < 4) {
            advance(1.2);
        }
    }
    EXPECT_EQ(game->title()->text(), "Great Job!");
    EXPECT_FALSE(game->requiredPicture()->visible());
    // Stops just short of the 2.2 s; the 0.1 s below goes to 2.25 and past it.
    advance(2.15);
    EXPECT_TRUE(http.requests().empty());
    advance(0.1);
    ASSERT_EQ(http.requests().size(), 1u);
    const nlohmann::json sent = sentRewards();
    EXPECT_EQ(sent["CREDITS"], 700);
    EXPECT_EQ(sent["MULTIPLIER_X2"], 3);
    EXPECT_EQ(sent["MULTIPLIER_X5"], 1);
}

TEST_F(SwapGameTest, AWrongFirstPickRevealsEveryRewardAndSendsZerosOneSecondLater) {
    const auto game = startedGame(fiveRewards());
    advance(1.0);  // the swap
    // Shell 0 is the named one, so the 400 under shell 3 is a wrong pick.
    tapShell(*game->shells()[3]);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(effects.back(), "too_bad_horn");
    tapShell(*game->shells()[0]);  // after the game is over
    EXPECT_FALSE(game->shells()[0]->isRevealed());
    advance(0.25);
    for (const auto& shell : game->shells()) {
        EXPECT_FLOAT_EQ(shell->reward()->alpha(), 1.0f) << "every reward shows where it lay";
    }
    // Together with the 0.25 s above this makes 1.05 s since the pick, just over the second before
    // the tally goes out.
    advance(0.8);
    ASSERT_EQ(http.requests().size(), 1u);
    const nlohmann::json sent = sentRewards();
    // The reward under the wrongly picked shell is not credited.
    EXPECT_EQ(sent["CREDITS"], 0);
    EXPECT_EQ(sent["MULTIPLIER_X2"], 0);
}

TEST_F(SwapGameTest, EqualRewardsEachCountOnceAndTheTallyNeverPassesTheOffer) {
    const auto game = startedGame({{"CREDITS", 50}, {"CREDITS", 50}, {"MULTIPLIER_X3", 2}});
    advance(1.0);
    // Shells 0 and 1 both hold 50 credits, and shell 0 is the named one. A pick is judged by its
    // reward and not by which shell it is, so tapping shell 1 counts as right.
    const auto twin = game->shells()[1];
    ASSERT_TRUE(SwapGameItem::itemsAreEqual(*twin, *game->requiredShell()));
    ASSERT_NE(twin, game->requiredShell());
    tapShell(*twin);  // the other shell with the named reward
    EXPECT_EQ(game->rewards().credits, 50);
    EXPECT_EQ(game->pool().size(), 2u) << "the tapped twin leaves play, its equal stays";
    // The reveal takes 1.2 s and the next swap 1.0 s; only then can a shell be tapped again.
    advance(1.2 + 1.0);
    EXPECT_EQ(game->requiredShell(), game->shells()[0]);
    tapShell(*game->shells()[0]);
    advance(1.2);
    tapShell(*game->shells()[2]);  // the last shell: no swap
    advance(2.2);
    ASSERT_EQ(http.requests().size(), 1u);
    // Two finds of 50 make 100. Counting a twin twice would give more than was offered.
    EXPECT_EQ(sentRewards()["CREDITS"], 100);
    EXPECT_EQ(sentRewards()["MULTIPLIER_X3"], 2);
}

TEST_F(SwapGameTest, SixAndSevenShellsStayInsideTheFrameOnANarrowScreen) {
    for (int count : {6, 7}) {
        SCOPED_TRACE(count);
        std::vector<MinigameOption> offered;
        for (int i = 0; i < count; ++i) {
            offered.push_back({"CREDITS", 10 * (i + 1)});
        }
        const auto game = startedGame(offered);
        // The frame reaches from 25 to 455 across and from 10 to 310 down, which leaves an even
        // margin on a 480 by 320 screen.
        const engine::Rectangle frame{25.0f, 10.0f, 430.0f, 300.0f};
        for (const auto& shell : game->shells()) {
            // Only the shell's button is measured here, so this says nothing about where the
            // reward reaches.
            const engine::Rectangle box = shell->shellButton()->getBounds(nullptr);
            EXPECT_GE(box.x, frame.x);
            EXPECT_LE(box.x + box.width, frame.x + frame.width);
            EXPECT_GE(box.y, 70.0f) << "below the title";
            EXPECT_LE(box.y + box.height, frame.y + frame.height);
        }
        game->removeFromParent();
        game->destroy();
    }
}

TEST_F(SwapGameTest, AnEmptyOfferEndsAtTheFirstSearchWithTheEmptyTally) {
    const auto game = startedGame({});
    // With an empty pool there is no shell to name, so the first search ends the game without any
    // pick.
    EXPECT_TRUE(game->isGameOver());
    advance(1.05);
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(sentRewards()["CREDITS"], 0);
}

TEST_F(SwapGameTest, AGameDestroyedMidSwapOrMidRevealSendsNothingAndItsShellsCallNobody) {
    for (const bool duringReveal : {false, true}) {
        SCOPED_TRACE(duringReveal);
        auto game = startedGame(fiveRewards());
        const auto shell = game->shells()[0];
        if (duringReveal) {
            // Without this branch the game is destroyed as its first swap begins. With it, the
            // swap ends, the named shell is tapped and the destruction falls into its reveal.
            advance(1.0);
            tapShell(*shell);
        }
        // Held separately so that it can still be pressed once the game is gone.
        const auto button = shell->shellButton();
        game->removeFromParent();
        game->destroy();
        std::weak_ptr<SwapGame> watched = game;
        // The test gives up its own references, so the weak pointer can expire only if no timer,
        // animation or shell still holds the game.
        game.reset();
        endedGame.reset();
        button->dispatchEventWith(engine::Event::TRIGGERED, true);  // a press that was already on its way
        advance(5.0);
        EXPECT_TRUE(watched.expired());
        EXPECT_TRUE(http.requests().empty());
        EXPECT_EQ(callbacks, 0);
    }
}

}  // namespace
