#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MinigameRewards.h"
#include "minigames/Minigame.h"

namespace {

TEST(MinigameTallyTest, EachOptionAddsItsAmountToTheCountOfItsTypeOnly) {
    struct Case {
        MinigameOption option;
        MinigameRewards expected;
    };
    const std::vector<Case> cases = {
        {{"CREDITS", 1500}, {.credits = 1500}},
        {{"MULTIPLIER_X2", 2}, {.multiplierX2 = 2}},
        {{"MULTIPLIER_X3", 3}, {.multiplierX3 = 3}},
        {{"MULTIPLIER_X4", 4}, {.multiplierX4 = 4}},
        {{"MULTIPLIER_X5", 5}, {.multiplierX5 = 5}},
        // Shown like any prize, worth nothing: no count names it.
        {{"MULTIPLIER_X6", 9}, {}},
        {{"credits", 9}, {}},
        {{"", 9}, {}},
        // The server refuses a negative count, which would leave the game stuck on its refusal.
        {{"CREDITS", -250}, {}},
        {{"MULTIPLIER_X3", -1}, {}},
        {{"CREDITS", 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.type + " " + std::to_string(c.option.amount));
        MinigameRewards tally;
        Minigame::addToTally(tally, c.option);
        EXPECT_EQ(tally.toObject(), c.expected.toObject());
    }
}

TEST(MinigameTallyTest, OptionsAddUpAndTheOffersMultiplierNeverEntersTheTally) {
    // A game played at multiplier 3: the tally carries the amounts won, the server applies the
    // factor when it pays.
    MinigameRewards tally;
    for (const MinigameOption& won : std::vector<MinigameOption>{
             {"CREDITS", 100}, {"MULTIPLIER_X2", 1}, {"CREDITS", 50}, {"MULTIPLIER_X2", 1}}) {
        Minigame::addToTally(tally, won);
    }
    EXPECT_EQ(tally.toObject(), (nlohmann::json{{"CREDITS", 150},
                                                {"MULTIPLIER_X2", 2},
                                                {"MULTIPLIER_X3", 0},
                                                {"MULTIPLIER_X4", 0},
                                                {"MULTIPLIER_X5", 0}}));
}

}  // namespace
