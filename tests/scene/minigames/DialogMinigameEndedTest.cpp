/*
 * Checks the results dialog through its getters: which reward columns it lists, what note and
 * sound go with them, where the labels stand and whether their colours can be read. The first test
 * is a table whose rows flatten the dialog into strings. The other two set the machine's colours
 * on the shared singleton before they create the dialog, because the labels take their colour from
 * there. Each dialog is built straight from a tally and a multiplier, with no game around it, so
 * each test destroys its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotMachineSingleton.h"
#include "engine/text/TextField.h"
#include "minigames/DialogMinigameEnded.h"
#include "scene/minigames/MinigameFixture.h"
#include "support/Contrast.h"
#include "widgets/ReadableColor.h"

namespace {

using minigame_testing::MinigameTest;

struct DialogMinigameEndedTest : MinigameTest {};

// Joins each column's reward type, amount and label text into one string, so a failed comparison
// prints the whole dialog. Columns and labels are read with the same index, which relies on the
// dialog keeping one label per column in the same order.
std::vector<std::string> shown(const DialogMinigameEnded& dialog) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < dialog.columns().size(); ++i) {
        lines.push_back(dialog.columns()[i].rewardType + " " +
                        std::to_string(dialog.columns()[i].shownAmount) + " " + dialog.labels()[i]->text());
    }
    return lines;
}

TEST_F(DialogMinigameEndedTest, ColumnsShowWhatWasPaidInTheirFixedOrderWithTheMultipliersNote) {
    struct Case {
        const char* what;
        MinigameRewards won;
        int multiplier;
        std::vector<std::string> columns;
        std::string note;  // the lines beside the badge, empty for none
        std::string sound;
    };
    const MinigameRewards creditsAndTwoX2{.credits = 100, .multiplierX2 = 2};
    const std::vector<Case> cases = {
        {"tripled",
         creditsAndTwoX2,
         3,
         {"CREDITS 300 Credits", "MULTIPLIER_X2 6 x6"},
         "Winnings\nhave been\ntripled!",
         "good_melody"},
        {"plain", creditsAndTwoX2, 1, {"CREDITS 100 Credits", "MULTIPLIER_X2 2 x2"}, "", "good_melody"},
        // The server pays the counts at least once, so the player sees them at least once.
        {"multiplier 0",
         creditsAndTwoX2,
         0,
         {"CREDITS 100 Credits", "MULTIPLIER_X2 2 x2"},
         "",
         "good_melody"},
        // A factor with no powerup of its own still multiplies, without a badge.
        {"multiplier 7",
         creditsAndTwoX2,
         7,
         {"CREDITS 700 Credits", "MULTIPLIER_X2 14 x14"},
         "",
         "good_melody"},
        {"every kind, quintupled",
         {.credits = 1, .multiplierX2 = 1, .multiplierX3 = 1, .multiplierX4 = 1, .multiplierX5 = 2},
         5,
         {"CREDITS 5 Credits", "MULTIPLIER_X2 5 x5", "MULTIPLIER_X3 5 x5", "MULTIPLIER_X4 5 x5",
          "MULTIPLIER_X5 10 x10"},
         "Winnings\nhave been\nquintupled!",
         "good_melody"},
        {"nothing won", {}, 3, {}, "", "too_bad_horn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded sounds pile up across the cases, so without this the second case would be
        // compared with two sounds instead of its own.
        effects.clear();
        const auto dialog = DialogMinigameEnded::create(c.won, c.multiplier);
        EXPECT_EQ(shown(*dialog), c.columns);
        // The dialog has no note object at all when there is nothing to say; a null one reads as
        // the empty string in the table.
        EXPECT_EQ(dialog->winningsText() ? dialog->winningsText()->text() : "", c.note);
        EXPECT_EQ(effects, std::vector<std::string>{c.sound});
        EXPECT_EQ(dialog->sorryText() != nullptr, c.columns.empty());
        if (dialog->sorryText()) {
            EXPECT_EQ(dialog->sorryText()->text(), "Sorry! Better luck next time!");
        }
        dialog->destroy();
    }
}

TEST_F(DialogMinigameEndedTest, ColumnsStand90ApartAroundTheCentreInTheMachinesFifthColour) {
    // The five colours all differ, so a label that took its colour from another slot would fail
    // the check below.
    SlotMachineSingleton::getInstance().setMachineColors({"111111", "222222", "333333", "444444", "AA5500"});
    const auto dialog = DialogMinigameEnded::create({.credits = 10, .multiplierX3 = 1, .multiplierX4 = 1}, 1);
    ASSERT_EQ(dialog->labels().size(), 3u);
    // With three columns the middle one sits at 0 and its neighbours one step of 90 to either
    // side.
    const std::vector<float> expectedX = {-90.0f, 0.0f, 90.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(dialog->labels()[i]->x(), expectedX[i]);
        EXPECT_FLOAT_EQ(dialog->labels()[i]->y(), 25.0f);
        EXPECT_EQ(dialog->labels()[i]->color(), 0xAA5500u);
    }
    EXPECT_EQ(dialog->modalBackgroundOpacity(), 0.5f);
    dialog->destroy();
}

// The labels take the machine's fifth colour, which the server chooses; light ones darken until
// they read on the cream face. The note beside the badge reads on the header's yellow band.
TEST_F(DialogMinigameEndedTest, TheLabelsAndTheNoteReadOnTheirFacesWhateverTheMachinesColour) {
    constexpr std::uint32_t kHeaderBand = 0xF5DFA7;
    for (const char* fifth : {"AA5500", "E17055", "FAB1A0", "FDCB6E", "B2BEC3", "0984E3"}) {
        SCOPED_TRACE(fifth);
        SlotMachineSingleton::getInstance().setMachineColors({"111111", "222222", "333333", "444444", fifth});
        // The multiplier of 3 is needed for the note to exist; the table above expects none at 1.
        // Credits and one multiplier kind give the two labels.
        const auto dialog = DialogMinigameEnded::create({.credits = 10, .multiplierX2 = 1}, 3);
        ASSERT_EQ(dialog->labels().size(), 2u);
        for (const auto& label : dialog->labels()) {
            EXPECT_GE(contrast_check::contrast(label->color(), ReadableColor::kDialogFace), 4.5)
                << label->text();
        }
        ASSERT_TRUE(dialog->winningsText());
        EXPECT_GE(contrast_check::contrast(dialog->winningsText()->color(), kHeaderBand), 4.5);
        dialog->destroy();
    }
}

}  // namespace
