// The game an offer's type names; every other type plays the shell game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/MinigameFactory.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/matchGame/MatchGame.h"
#include "minigames/swapGame/SwapGame.h"
#include "support/GameTest.h"

namespace {

struct MinigameFactoryTest : GameTest {
    // Names the class that was really built by trying one cast after another. A null game gives
    // "none" and a class outside these four gives "other", so a wrong result shows up by name in
    // the failure message.
    static std::string kindOf(const std::shared_ptr<Minigame>& game) {
        if (!game) {
            return "none";
        }
        if (std::dynamic_pointer_cast<ChestGame>(game)) {
            return "chest";
        }
        if (std::dynamic_pointer_cast<MatchGame>(game)) {
            return "match";
        }
        if (std::dynamic_pointer_cast<BonusWheel>(game)) {
            return "wheel";
        }
        if (std::dynamic_pointer_cast<SwapGame>(game)) {
            return "shell";
        }
        return "other";
    }
};

TEST_F(MinigameFactoryTest, EachTypeBuildsItsOwnGameFromTheOffer) {
    const struct {
        int gameType;
        // Types 1 to 4 each have a game; 7 and 0 stand for the numbers above and below that range.
        const char* kind;
    } cases[] = {{1, "chest"}, {2, "match"}, {3, "wheel"}, {4, "shell"}, {7, "shell"}, {0, "shell"}};
    for (const auto& c : cases) {
        // The id is derived from the type but differs from it, as in 93 for type 3, so a factory
        // that mixed the two up would fail below.
        const auto game = MinigameFactory::create(
            MinigameInfo(90 + c.gameType, c.gameType, 2, std::vector<MinigameOption>{{"CREDITS", 50}}));
        EXPECT_EQ(kindOf(game), c.kind) << "type " << c.gameType;
        // The check above does not stop the test, so a null game has to be skipped here before it
        // is used.
        if (game) {
            EXPECT_EQ(game->gameId(), 90 + c.gameType);
            EXPECT_EQ(game->minigameInfo().multiplierValue, 2);
            if (const auto wheel = std::dynamic_pointer_cast<BonusWheel>(game)) {
                EXPECT_FALSE(wheel->isDailyBonusWheel()) << "a spin's wheel plays in the machine";
            }
            game->destroy();
        }
    }
}

}  // namespace
