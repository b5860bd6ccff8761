/*
 * Checks the rules of the game straight on the classes that hold them, with no server, socket or
 * account involved. The machine tests share one catalogue read from the real machines.json, so an
 * edit to that file can break them. Spins are judged on fixed grids and minigame tallies against a
 * fixed list of options, which leaves nothing to chance. The tables of cases name the failing case
 * in their messages.
 */
#include "game/MachineCatalog.h"
#include "game/MinigameOffers.h"
#include "game/SpinEvaluator.h"
#include "game/Tournaments.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

// Loaded at the first call and kept until the process ends, so references into it, such as the
// machine and pay lines used below, stay valid throughout a test.
const MachineCatalog& catalog() {
    static const MachineCatalog kCatalog =
        MachineCatalog::load(VANTORRA_SOURCE_DIR "/tools/devserver/machines.json");
    return kCatalog;
}

TEST(MachineCatalog, HoldsSixteenMachinesOnSixFloorsWithNinePayLines) {
    EXPECT_EQ(catalog().machines().size(), 16u);
    // A lower bound only, whereas the machines and pay lines must match exactly.
    EXPECT_GE(catalog().floors().size(), 6u);
    EXPECT_EQ(catalog().payLines().size(), 9u);
    for (const auto& machine : catalog().machines()) {
        for (const auto& strip : machine.strips) {
            // A reel shows three cells, so a strip needs at least three symbols to fill them with
            // different stops.
            EXPECT_GE(strip.size(), 3u);
        }
        // Exactly one symbol per machine may open a minigame; none or a second one fails.
        EXPECT_EQ(std::count_if(machine.symbols.begin(), machine.symbols.end(),
                                [](const SymbolInfo& s) { return s.kind == SymbolKind::Minigame; }),
                  1);
    }
}

TEST(SpinEvaluator, PaysLinesFromTheLeftScattersAndFlagsSpecialSymbols) {
    const MachineDefinition& machine = *catalog().machine(1);
    const SpinEvaluator evaluator(machine, catalog().payLines());
    // Symbols of machine 1: 101 cherry (2 → 1, 3 → 5), 106 bell (3 → 100), 107 scatter, 108 bonus, 109 chest.
    struct Case {
        const char* what;
        // Nine symbols, reel by reel and top to bottom: entries 0 to 2 are the first reel, so the
        // middle row is entries 1, 4 and 7 and the top row 0, 3 and 6.
        SpinGrid grid;
        int lines;
        std::int64_t winnings;
        std::size_t winningLines;
        bool minigame;
        bool piece;
    };
    const std::vector<Case> cases = {
        {"three bells on the middle row",
         {102, 106, 103, 104, 106, 105, 102, 106, 103},
         1,
         1000,
         1,
         false,
         false},
        {"three bells on the top row do not pay when only line 1 plays",
         {106, 102, 103, 106, 104, 105, 106, 102, 103},
         1,
         0,
         0,
         false,
         false},
        {"three bells on the top row when two lines play",
         {106, 102, 103, 106, 104, 105, 106, 102, 103},
         2,
         1000,
         1,
         false,
         false},
        {"two cherries from the left pay the pair",
         {102, 101, 103, 104, 101, 105, 102, 103, 104},
         1,
         10,
         1,
         false,
         false},
        {"a cherry pair that does not start on reel 1",
         {102, 103, 101, 104, 101, 105, 102, 101, 104},
         1,
         0,
         0,
         false,
         false},
        {"one scatter on every reel pays the total bet",
         {107, 102, 103, 104, 105, 107, 102, 107, 104},
         9,
         450,
         1,
         false,
         false},
        {"a bonus on the middle row opens a minigame",
         {102, 108, 103, 104, 105, 102, 103, 104, 105},
         9,
         0,
         0,
         true,
         false},
        {"a bonus off the middle row does not",
         {108, 102, 103, 104, 105, 102, 103, 104, 105},
         9,
         0,
         0,
         false,
         false},
        {"a chest anywhere lands a piece",
         {102, 103, 104, 105, 101, 109, 103, 104, 105},
         9,
         0,
         0,
         false,
         true},
    };
    for (const auto& c : cases) {
        const auto outcome = evaluator.evaluate(c.grid, c.lines, 10);
        EXPECT_EQ(outcome.winnings, c.winnings) << c.what;
        EXPECT_EQ(outcome.lines.size(), c.winningLines) << c.what;
        EXPECT_EQ(outcome.opensMinigame, c.minigame) << c.what;
        EXPECT_EQ(outcome.landsCollectionPiece, c.piece) << c.what;
        for (const auto& line : outcome.lines) {
            // Cells are numbered from 1, so 7 to 9 are the third reel. This holds for the cherry
            // pair too: its line names a cell on the third reel although only two symbols pay.
            EXPECT_GE(line.spots[2], 7) << c.what;  // the last cell lies on the third reel
        }
    }
}

TEST(MinigameOffers, ATallyFitsOnlyWhenTheGameCouldHaveAwardedIt) {
    // Together the options hold 450 credits and a single X2. The two entries of 100 are separate
    // prizes, so 200 can be reached by taking both.
    const auto options = nlohmann::json::parse(
        R"([{"type":"CREDITS","amount":100},{"type":"CREDITS","amount":250},{"type":"MULTIPLIER_X2","amount":1},
            {"type":"CREDITS","amount":100}])");
    const auto tally = [](std::int64_t credits, std::int64_t x2) {
        MinigameTally t;
        t.credits = credits;
        // The first power-up count is the X2 one; the others stay as a new tally has them.
        t.powerups[0] = x2;
        return t;
    };
    struct Case {
        int type;
        MinigameTally tally;
        bool fits;
    };
    // Chest and wheel allow one option at most, so 250 fits, while 350, or 100 with an X2, would
    // take two. Match allows several: 100 + 250 + X2 fits, but no choice of entries adds up to
    // 300. Shell may take everything, 450 and one X2, but not a second X2 or more credits than
    // were on offer.
    const std::vector<Case> cases = {
        {MinigameOffers::kChest, tally(0, 0), true},        {MinigameOffers::kChest, tally(250, 0), true},
        {MinigameOffers::kChest, tally(0, 1), true},        {MinigameOffers::kChest, tally(350, 0), false},
        {MinigameOffers::kWheel, tally(100, 1), false},     {MinigameOffers::kMatch, tally(350, 1), true},
        {MinigameOffers::kMatch, tally(200, 0), true},      {MinigameOffers::kMatch, tally(300, 0), false},
        {MinigameOffers::kShell, tally(450, 1), true},      {MinigameOffers::kShell, tally(450, 2), false},
        {MinigameOffers::kShell, tally(1000000, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MinigameOffers::fits(c.type, options, c.tally), c.fits)
            << "type " << c.type << " tally " << c.tally.toJson().dump();
    }
}

TEST(MinigameTally, ReadsOnlyAnObjectOfTheFiveCounts) {
    EXPECT_TRUE(MinigameTally::parse(
        R"({"CREDITS":250,"MULTIPLIER_X2":0,"MULTIPLIER_X3":0,"MULTIPLIER_X4":0,"MULTIPLIER_X5":0})"));
    // Among the refused: an array, an object with counts missing, a negative count, and a number
    // written as a string. Nothing is filled in or converted.
    for (const char* bad :
         {"", "[]", R"({"CREDITS":250})",
          R"({"CREDITS":-5,"MULTIPLIER_X2":0,"MULTIPLIER_X3":0,"MULTIPLIER_X4":0,"MULTIPLIER_X5":0})",
          R"({"CREDITS":"250","MULTIPLIER_X2":0,"MULTIPLIER_X3":0,"MULTIPLIER_X4":0,"MULTIPLIER_X5":0})"}) {
        EXPECT_FALSE(MinigameTally::parse(bad)) << bad;
    }
}

TEST(Tournaments, TiersCoverTheTopSharesOfTheField) {
    // Each number is the last rank of its tier. In a field of 20, the ranks 1, 3, 6 and 10 are the
    // top 5, 15, 30 and 50 percent.
    EXPECT_EQ(Tournaments::tierLastRanks(20), (std::array<std::int64_t, 4>{1, 3, 6, 10}));
    EXPECT_EQ(Tournaments::tierOfRank(1, 20), 1);
    // The last rank still belongs to its tier: 3 is in tier 2 and 10 in tier 4. From 11 on the
    // result is 0, which stands for no tier.
    EXPECT_EQ(Tournaments::tierOfRank(3, 20), 2);
    EXPECT_EQ(Tournaments::tierOfRank(10, 20), 4);
    EXPECT_EQ(Tournaments::tierOfRank(11, 20), 0);
}

}  // namespace
}  // namespace devserver
