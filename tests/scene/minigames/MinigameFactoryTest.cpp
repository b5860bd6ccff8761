// The game an offer's type names, and no game (rather than a wrong one) for a type this build has
// none for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/MinigameFactory.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/matchGame/MatchGame.h"
#include "support/GameTest.h"

namespace {

struct MinigameFactoryTest : GameTest {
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
        return "other";
    }
};

TEST_F(MinigameFactoryTest, EachTypeBuildsItsOwnGameFromTheOffer) {
    const struct {
        int gameType;
        const char* kind;
    } cases[] = {{1, "chest"},
                 {2, "match"},
                 {3, "wheel"},
                 // The shell game is not in this build yet: its types get no game.
                 {4, "none"},
                 {7, "none"}};
    for (const auto& c : cases) {
        const auto game = MinigameFactory::create(
            MinigameInfo(90 + c.gameType, c.gameType, 2, std::vector<MinigameOption>{{"CREDITS", 50}}));
        EXPECT_EQ(kindOf(game), c.kind) << "type " << c.gameType;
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
