/*
 * Drives whole rounds of the card game by tapping cards and advancing a fake clock, then checks
 * the cards, the tally and the requests that were sent. The pinned draws make the layout
 * predictable: option i lies at indexes 2i and 2i + 1, which is how a test picks a pair or a miss
 * on purpose. A tap counts only once the previous turn and pause are over, so the waits between
 * taps are part of each scenario; shortening one changes what the next tap does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "minigames/matchGame/MatchGame.h"
#include "minigames/matchGame/MatchGameCard.h"
#include "scene/minigames/MinigameFixture.h"

namespace {

using minigame_testing::MinigameTest;

constexpr double kTurn = 0.3;  // a whole turn (two 0.12 s stages) and a frame to spare

struct MatchGameTest : MinigameTest {
    MatchGameTest() {
        addPicture("cardback", 70, 100);
        addPicture("cardfront", 70, 100);
        addPicture("scale_black_rounded_20", 22, 22);
        setRandomDraws({0.0});  // the shuffle keeps the deal order: each option's two cards side by side
    }

    // Offers the options under id 61 as type 2 with no extra multiplier, and puts the game on the
    // stage so that taps can reach it. The host's callback destroys the game when it ends, but the
    // returned pointer keeps it readable.
    std::shared_ptr<MatchGame> shownGame(std::vector<MinigameOption> offered) {
        auto game = MatchGame::create(MinigameInfo(61, 2, 1, std::move(offered)));
        host(game);
        return game;
    }

    // Aims at the card's back even when the card lies face up, so a repeated tap lands in the same
    // place as the first.
    void tapCard(const MatchGame& game, std::size_t index) { tapButton(game.cards()[index]->cardBack()); }

    std::vector<bool> faceUp(const MatchGame& game) {
        std::vector<bool> up;
        for (const auto& card : game.cards()) {
            up.push_back(!card->isFaceHidden());
        }
        return up;
    }
};

TEST_F(MatchGameTest, TapsDuringTurnsAndPausesDoNothingAndTheLastPairEndsOneSecondLater) {
    const auto game = shownGame({{"CREDITS", 100}, {"MULTIPLIER_X2", 2}});
    ASSERT_EQ(game->cards().size(), 4u);
    tapCard(*game, 0);
    tapCard(*game, 1);  // during the first card's turn
    EXPECT_EQ(faceUp(*game), (std::vector<bool>{true, false, false, false}));
    advance(kTurn);
    EXPECT_FALSE(game->gameLocked());
    tapCard(*game, 0);  // the face-up first card
    // The lock comes with a second pick, so an unlocked game shows that the tap on the same card
    // was not taken as one.
    EXPECT_FALSE(game->gameLocked());

    tapCard(*game, 1);
    advance(kTurn);
    EXPECT_EQ(game->rewards().credits, 100);
    EXPECT_TRUE(game->cards()[1]->isMatched());
    tapCard(*game, 2);  // within the second after a match
    EXPECT_TRUE(game->cards()[2]->isFaceHidden());
    advance(1.0);
    tapCard(*game, 0);  // a matched card
    EXPECT_FALSE(game->gameLocked());

    tapCard(*game, 2);
    advance(kTurn);
    tapCard(*game, 3);
    advance(kTurn);
    EXPECT_EQ(game->rewards().multiplierX2, 2) << "a pair wins its option once";
    // A turn takes 0.24 s of the 0.3 s in kTurn, so the second after the match has already run for
    // about 0.06 s. This brings it to about 0.86 s, and the 0.2 s below carries it past 1.
    advance(0.8);
    EXPECT_TRUE(http.requests().empty()) << "nothing sent before the second has passed";
    advance(0.2);
    ASSERT_EQ(http.pending().size(), 1u);
    // No pair was missed, so all three tries are left; the ignored taps cost none either.
    EXPECT_EQ(game->triesLabel()->text(), "3");
}

TEST_F(MatchGameTest, TheThirdMissEndsAtOnceWithThePairFaceUp) {
    const auto game = shownGame({{"CREDITS", 100}, {"CREDITS", 200}, {"CREDITS", 300}});
    tapCard(*game, 0);
    advance(kTurn);
    tapCard(*game, 1);
    advance(kTurn);  // one pair found first
    advance(1.0);
    for (int miss = 1; miss <= 3; ++miss) {
        SCOPED_TRACE(miss);
        // Cards 2 and 4 belong to the 200 and the 300 option, so they never match. Cards 0 and 1
        // were the 100 pair.
        tapCard(*game, 2);
        advance(kTurn);
        tapCard(*game, 4);
        advance(kTurn);
        EXPECT_EQ(game->misses(), miss);
        EXPECT_EQ(game->triesLabel()->text(), std::to_string(3 - miss));
        if (miss < 3) {
            tapCard(*game, 3);  // in the pause after the miss
            EXPECT_TRUE(game->cards()[3]->isFaceHidden());
            EXPECT_TRUE(http.requests().empty());
            // Half a second of pause and then the turn back: the missed cards are hidden again
            // while the found pair stays up.
            advance(0.5 + kTurn);
            EXPECT_EQ(faceUp(*game), (std::vector<bool>{true, true, false, false, false, false}));
        }
    }
    EXPECT_TRUE(game->hasEnded());
    // After the last miss nothing turns back: cards 2 and 4 stay up beside the pair at 0 and 1.
    EXPECT_EQ(faceUp(*game), (std::vector<bool>{true, true, true, false, true, false}));
    ASSERT_EQ(http.pending().size(), 1u) << "the third miss submits at once";
    // Losing does not cancel what was found before: the first pair's 100 is still sent.
    EXPECT_EQ(nlohmann::json::parse(*http.last().field("rewards"))["CREDITS"], 100);
}

TEST_F(MatchGameTest, FourEqualCardsMakeTwoPairsEachTallied) {
    const auto game = shownGame({{"CREDITS", 50}, {"CREDITS", 50}});
    // The pairs cross the two options, 0 with 3 and 1 with 2, so cards must match by their reward
    // and not by the option they were dealt from. Each pair adds 50, which makes 100.
    for (const auto& [a, b] : {std::pair{0u, 3u}, std::pair{1u, 2u}}) {
        tapCard(*game, a);
        advance(kTurn);
        tapCard(*game, b);
        // The extra second lets the pause after the first pair pass, and after the second pair it
        // lets the game submit.
        advance(kTurn + 1.0);
    }
    EXPECT_EQ(game->rewards().credits, 100);
    EXPECT_EQ(http.pending().size(), 1u);
}

TEST_F(MatchGameTest, AnEmptyOfferEndsAtOnceAndManyCardsStayOnTheScreen) {
    const auto empty = shownGame({});
    // No card was tapped: being shown is enough to end a game that has nothing to find.
    EXPECT_TRUE(empty->hasEnded());
    ASSERT_EQ(http.pending().size(), 1u);

    std::vector<MinigameOption> seven;
    for (int i = 0; i < 7; ++i) {
        seven.push_back({"CREDITS", 10 * (i + 1)});
    }
    // Seven options make fourteen cards, all of which must fit between the title and the bottom
    // edge at 320.
    const auto many = shownGame(seven);
    for (const auto& card : many->cards()) {
        const engine::Rectangle box = card->getBounds(nullptr);
        EXPECT_LE(box.y + box.height, 320.0f);
        EXPECT_GE(box.y, 70.0f) << "below the title";
    }
}

// The title shares the badge's row: on every width its letters start right of a x3 badge and
// stay centred on the screen.
TEST_F(MatchGameTest, TheTitleStandsClearOfThePowerupBadge) {
    // A multiplier of 3 brings up the badge, which draws on these two pictures, so they must be
    // registered before the game is created.
    addPicture("powerup_bg_border", 64, 64);
    addPicture("powerup_bg", 56, 56);
    for (const float width : {480.0f, 568.0f}) {
        SCOPED_TRACE(width);
        setStageWidth(width);
        auto game = MatchGame::create(
            MinigameInfo(61, 2, 3, std::vector<MinigameOption>{{"CREDITS", 10}, {"CREDITS", 20}}));
        host(game);
        ASSERT_NE(game->badge(), nullptr);
        // The title is found among the game's direct children by its text, so a change of wording
        // makes this search come up empty and the assertion below stop the test.
        const engine::TextField* title = nullptr;
        for (int i = 0; i < game->numChildren(); ++i) {
            const auto* field = dynamic_cast<const engine::TextField*>(game->childAt(i).get());
            title = field != nullptr && field->text() == "Match and Win!" ? field : title;
        }
        ASSERT_NE(title, nullptr);
        // The letters are measured instead of the field, whose box can be wider than its text and
        // would say little about an overlap.
        const engine::Rectangle letters = title->textBounds();
        const engine::Point left = title->localToGlobal({letters.x, letters.y});
        const engine::Point right = title->localToGlobal({letters.right(), letters.y});
        EXPECT_GE(left.x, game->badge()->getBounds(nullptr).right());
        EXPECT_NEAR((left.x + right.x) / 2.0f, width / 2.0f, 1.0f);
        game->destroy();
    }
}

TEST_F(MatchGameTest, ADestroyedGameTakesNoCallFromATurningCard) {
    const auto game = shownGame({{"CREDITS", 100}, {"CREDITS", 200}});
    tapCard(*game, 0);
    advance(kTurn);
    // Cards 0 and 2 would be a miss. The game is destroyed while the second one is still turning,
    // and the two seconds that follow outlast both the turn and any pause it would have started.
    tapCard(*game, 2);
    game->removeFromParent();
    game->destroy();
    advance(2.0);
    EXPECT_TRUE(http.requests().empty());
}

}  // namespace
