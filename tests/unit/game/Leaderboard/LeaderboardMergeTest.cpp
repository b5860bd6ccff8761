/*
 * Exercises LeaderboardMerge, which folds successive server replies into one list of rows and
 * works out how they slide. A round runs in a fixed order: merge takes the reply and may add
 * simulated rows, reposition sets the targets and the slide's time, and cleanUp drops what is
 * outside the shown window, repeated while it asks for another pass. Until that is done a further
 * merge is turned away. The helpers build replies from ranks, so most expectations are plain lists
 * of ranks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Leaderboard/LeaderboardMerge.h"

namespace {

constexpr const char* kPlayer = "me";

// A row whose tokens fall as the rank grows, so the server's order and the token order agree.
LeaderboardEntryData entry(int rank, const std::string& id, std::int64_t tokens = -1) {
    // Rank 2 gets 99980 tokens by default. The marker for the default is negative because 0 tokens
    // is a real amount that some tests pass.
    return LeaderboardEntryData(id, "0", "n" + std::to_string(rank), rank,
                                tokens < 0 ? 100000 - 10 * rank : tokens);
}

// Ranks from..to, the player at `playerRank`, the others named by `prefix` and their rank.
std::vector<LeaderboardEntryData> slice(int from, int to, int playerRank, const std::string& prefix = "p") {
    // A playerRank outside the range, such as 0, gives a reply without the player. Another prefix
    // gives other ids, so the merge sees new rivals and not known ones that moved.
    std::vector<LeaderboardEntryData> rows;
    for (int rank = from; rank <= to; ++rank) {
        rows.push_back(entry(rank, rank == playerRank ? kPlayer : prefix + std::to_string(rank)));
    }
    return rows;
}

LeaderboardMerge makeMerge() {
    // The draw always returns its lower bound, which keeps the simulated rows the same from run to
    // run.
    return LeaderboardMerge(kPlayer, [](int min, int) { return min; });
}

// Ranks in the order the list holds its rows, which is what the tests compare; it does not sort
// them.
std::vector<int> ranksInOrder(const LeaderboardMerge& merge) {
    std::vector<int> ranks;
    for (const auto& row : merge.rows()) {
        ranks.push_back(row.data.leaderboardRank);
    }
    return ranks;
}

// Both ends are included.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return out;
}

// One whole round: merge, reposition, clean-up (and its second pass when simulated rows went).
LeaderboardMerge::Reposition round(LeaderboardMerge& merge, const std::vector<LeaderboardEntryData>& reply) {
    const auto outcome = merge.merge(reply);
    // merge returns nothing while an earlier round is unfinished, so this also catches a round
    // that was left open.
    EXPECT_TRUE(outcome.has_value());
    const auto moves = merge.reposition();
    auto cleaned = merge.cleanUp();
    while (cleaned.again) {
        cleaned = merge.cleanUp();
    }
    return moves;
}

TEST(LeaderboardMerge, FirstUpdateStacksFromSlotOneThenSlidesThePlayerToSlotFour) {
    auto merge = makeMerge();
    const auto outcome = merge.merge(slice(1, 30, 20));
    ASSERT_TRUE(outcome && outcome->player);
    EXPECT_EQ(outcome->created.size(), 30u);
    for (const auto& row : merge.rows()) {
        // Rows are 27 apart with slot 4 at y 0, so rank 1 starts at -81 and rank 20, the player,
        // at 432.
        EXPECT_FLOAT_EQ(row.y, -108.0f + 27.0f * static_cast<float>(row.data.leaderboardRank));
        EXPECT_EQ(row.previousRank, row.data.leaderboardRank);  // a new row has not dropped
    }
    const auto moves = merge.reposition();
    // The times in these tests fit one second plus a thirtieth for each row beyond 13: here 30 -
    // 13 = 17.
    EXPECT_DOUBLE_EQ(moves.time, 1.0 + 17.0 / 30.0);
    for (const auto& row : merge.rows()) {
        // All rows slide by the same distance, the 16 slots from the player's slot 20 to slot 4.
        EXPECT_FLOAT_EQ(row.targetY - row.y, -27.0f * 16);
    }
    EXPECT_FLOAT_EQ(merge.playerRow()->targetY, 0.0f);  // slot 4
    const auto cleaned = merge.cleanUp();
    // 30 rows less the seven that stay, ranks 17 to 23.
    EXPECT_EQ(cleaned.removed.size(), 23u);
    EXPECT_FALSE(cleaned.again);
    EXPECT_FALSE(merge.isProcessing());
    EXPECT_EQ(ranksInOrder(merge), range(17, 23));
}

struct WindowCase {
    int rowCount;
    int playerRank;
    std::vector<int> kept;
    double time;
};

TEST(LeaderboardMerge, WindowKeepsSevenRealRowsAroundThePlayer) {
    // The player is kept with up to three rows on either side. Near the top the window is filled
    // from below instead, so player 2 of 10 keeps ranks 1 to 7. At the very end nothing is added
    // above, so player 13 of 13 keeps only 10 to 13.
    const std::vector<WindowCase> cases = {
        {10, 2, range(1, 7), 1.0},    {20, 10, range(7, 13), 1.0 + 7.0 / 30.0},
        {5, 1, range(1, 5), 1.0},     {43, 40, range(37, 43), 2.0},
        {13, 13, range(10, 13), 1.0},
    };
    for (const auto& c : cases) {
        auto merge = makeMerge();
        const auto moves = round(merge, slice(1, c.rowCount, c.playerRank));
        EXPECT_EQ(ranksInOrder(merge), c.kept) << c.rowCount << " rows, player " << c.playerRank;
        EXPECT_DOUBLE_EQ(moves.time, c.time) << c.rowCount << " rows";
    }
}

TEST(LeaderboardMerge, ClimbFarFillsTheGapWithAtMostFortySimulatedRows) {
    auto merge = makeMerge();
    round(merge, slice(147, 153, 150));
    const auto outcome = merge.merge(slice(87, 93, 90, "q"));
    ASSERT_TRUE(outcome && outcome->player);
    // Six old rivals, six new ones and the player make 13 real rows, and 40 simulated ones are
    // added.
    EXPECT_EQ(merge.rows().size(), 53u);
    std::vector<int> gapRanks;
    for (const auto& row : merge.rows()) {
        if (row.data.isDummy) {
            gapRanks.push_back(row.data.leaderboardRank);
            EXPECT_EQ(*row.data.playerId, " ");
        } else if (row.data.leaderboardRank > 140) {
            // The rivals left behind at the old place are not in the reply, so they drop to 0
            // tokens and sort below the new rows.
            EXPECT_EQ(row.data.leaderboardTokens, 0) << "stale row " << row.data.leaderboardRank;
        }
    }
    std::ranges::sort(gapRanks);
    // The gap runs from 94 to 146, which is 53 ranks. Only the 40 nearest to the old rows are
    // filled.
    EXPECT_EQ(gapRanks, range(107, 146));
    const auto moves = merge.reposition();
    EXPECT_DOUBLE_EQ(moves.time, 1.0 + 40.0 / 30.0);
    EXPECT_TRUE(moves.playerMovedUp);
    EXPECT_EQ(merge.playerRow()->relativePosition, 4);
    const auto cleaned = merge.cleanUp();
    EXPECT_FALSE(cleaned.again);  // every simulated row went as out of the window
    EXPECT_EQ(ranksInOrder(merge), range(87, 93));
}

TEST(LeaderboardMerge, GapRowsSkipThePlayersRankAndRanksTheReplyNamed) {
    auto merge = makeMerge();
    round(merge, slice(20, 26, 23));
    // The player jumps into the gap; a rival named by the reply stands in it too.
    std::vector<LeaderboardEntryData> reply = slice(10, 12, 0, "q");
    reply.push_back(entry(15, kPlayer));
    reply.push_back(entry(17, "p21"));
    merge.merge(reply);
    std::vector<int> gapRanks;
    for (const auto& row : merge.rows()) {
        if (row.data.isDummy) {
            gapRanks.push_back(row.data.leaderboardRank);
        }
    }
    std::ranges::sort(gapRanks);
    // The gap between the new rows and the old ones is 13 to 19; 15 is the player's and 17 belongs
    // to p21, so no rank is shown twice.
    EXPECT_EQ(gapRanks, (std::vector<int>{13, 14, 16, 18, 19}));
}

TEST(LeaderboardMerge, StaleRowsGoToZeroOrAboveTheReplysMost) {
    auto merge = makeMerge();
    round(merge, slice(1, 7, 4));
    // Rows 1 and 7 are left out: 1 had more than the reply's least, 7 no more than it.
    std::vector<LeaderboardEntryData> reply = slice(2, 6, 4);
    merge.merge(reply);
    const std::int64_t most = entry(2, "").leaderboardTokens;
    for (const auto& row : merge.rows()) {
        if (row.data.leaderboardRank == 1) {
            // Row 1 had 99990 tokens, more than the reply's least of 99940, so it is put 10 above
            // the reply's most, 99980. Row 7 had 99930 and goes to 0.
            EXPECT_EQ(row.data.leaderboardTokens, most + 10);
            EXPECT_FALSE(row.data.hasBeenUpdated);
        } else if (row.data.leaderboardRank == 7) {
            EXPECT_EQ(row.data.leaderboardTokens, 0);
        }
    }
    merge.reposition();
    // Both rows that were left out keep their places at the two ends.
    EXPECT_EQ(ranksInOrder(merge), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Nobody has won anything when the player opens the machine; later everybody else has, and the
// slice ends with the player, last. The rows the reply left out tie with the player's 0 no
// more, and those that would stand below the player with their old, better ranks go.
TEST(LeaderboardMerge, APlayerFallingToTheEndKeepsTheRowsAboveAndShowsNoOldRanksBelow) {
    auto merge = makeMerge();
    std::vector<LeaderboardEntryData> start;
    for (int rank = 1; rank <= 7; ++rank) {
        start.push_back(entry(rank, rank == 1 ? kPlayer : "p" + std::to_string(rank), 0));
    }
    round(merge, start);
    round(merge, {entry(198, "q198", 300), entry(199, "q199", 200), entry(200, "q200", 100),
                  entry(201, kPlayer, 0)});
    EXPECT_EQ(ranksInOrder(merge), (std::vector<int>{198, 199, 200, 201}));
    // Three new rivals stand above the player, who is in the middle slot with nothing below.
    EXPECT_EQ(merge.playerRow()->relativePosition, 4);
}

TEST(LeaderboardMerge, EqualTokensAndRankPutTheLowerRowFirst) {
    auto merge = makeMerge();
    // The two rivals tie on both tokens and rank, so only their place on the screen can decide
    // between them.
    round(merge, {entry(1, kPlayer, 50), entry(2, "a", 40), entry(2, "b", 40)});
    const auto yOf = [&](const char* id) {
        return std::ranges::find_if(merge.rows(), [id](const auto& r) { return r.data.playerId == id; })->y;
    };
    // y grows downwards, so the larger y is the lower row.
    const std::string lower = yOf("a") > yOf("b") ? "a" : "b";
    merge.merge({});
    merge.reposition();
    EXPECT_EQ(*merge.rowAtRelativePosition(2)->data.playerId, lower);
}

TEST(LeaderboardMerge, SevenDropsBringPassersSixDoNot) {
    for (const int dropping : {6, 7}) {
        auto merge = makeMerge();
        round(merge, slice(10, 16, 13));
        std::vector<LeaderboardEntryData> reply;
        for (int rank = 10; rank <= 16; ++rank) {
            const bool drops = rank - 10 < dropping;
            // Each dropping row falls one place further than the one above it: 10 goes to 14, 11
            // to 16 and the player from 13 to 20. Their tokens fall below those of a row that
            // stays, so the order by tokens changes too.
            const int newRank = drops ? rank + 4 + (rank - 10) : rank;
            reply.push_back(entry(newRank, rank == 13 ? kPlayer : "p" + std::to_string(rank),
                                  drops ? 1000 - newRank : 100000 - newRank));
        }
        const auto outcome = merge.merge(reply);
        ASSERT_TRUE(outcome);
        std::vector<int> passers;
        for (const auto& row : merge.rows()) {
            if (row.layer == LeaderboardMerge::Layer::Passer) {
                passers.push_back(row.data.leaderboardRank);
            }
        }
        const auto moves = merge.reposition();
        EXPECT_TRUE(moves.playerMovedDown);
        if (dropping == 6) {
            // One shown row that holds its place is enough to keep the passers out.
            EXPECT_EQ(outcome->passedBy, 0);
            EXPECT_TRUE(passers.empty());
            EXPECT_FALSE(moves.othersSlide);
            continue;
        }
        // Four passers come in, as many as the places the top shown row fell, from 10 to 14.
        EXPECT_EQ(outcome->passedBy, 4);
        std::ranges::sort(passers);
        EXPECT_EQ(passers, range(10, 13));  // smallest rank now 14
        EXPECT_TRUE(moves.othersSlide);
        // The passers take the first four places, right inside the shown window, so cleaning up
        // must remove them although they are in view.
        for (int place = 1; place <= 4; ++place) {
            EXPECT_TRUE(merge.rowAtRelativePosition(place)->data.isDummy);
        }
        auto cleaned = merge.cleanUp();
        while (cleaned.again) {
            cleaned = merge.cleanUp();
        }
        EXPECT_TRUE(std::ranges::none_of(merge.rows(), [](const auto& r) { return r.data.isDummy; }));
    }
}

// All seven shown rows drop by 5 while a new row comes in at the top: passers fill only the ranks
// above the best rank in the list, none before rank 1.
TEST(LeaderboardMerge, PassersNeverTakeARankBeforeOne) {
    struct Case {
        int newTopRank;  // 0: no new row
        std::vector<int> passers;
    };
    // The best rank in the list sets the limit. With a new row at 1 there is no rank above it, and
    // with one at 3 only 1 and 2 are free. Without a new row the best is 15, and the five passers
    // take 10 to 14.
    for (const Case& c : {Case{1, {}}, Case{3, {1, 2}}, Case{0, range(10, 14)}}) {
        auto merge = makeMerge();
        round(merge, slice(10, 16, 13));
        std::vector<LeaderboardEntryData> reply;
        if (c.newTopRank > 0) {
            reply.push_back(entry(c.newTopRank, "top"));
        }
        for (int rank = 10; rank <= 16; ++rank) {
            reply.push_back(entry(rank + 5, rank == 13 ? kPlayer : "p" + std::to_string(rank)));
        }
        const auto outcome = merge.merge(reply);
        ASSERT_TRUE(outcome);
        std::vector<int> passers;
        for (const auto& row : merge.rows()) {
            if (row.layer == LeaderboardMerge::Layer::Passer) {
                passers.push_back(row.data.leaderboardRank);
            }
        }
        std::ranges::sort(passers);
        EXPECT_EQ(passers, c.passers) << "new top rank " << c.newTopRank;
        // passedBy counts the passers that were really added, not the five places the rows fell.
        EXPECT_EQ(outcome->passedBy, static_cast<int>(c.passers.size()));
    }
}

// Nothing slides or is cleaned up without the player's row, so no simulated row may come in.
TEST(LeaderboardMerge, NoPlayerRowMeansNoSimulatedRows) {
    auto merge = makeMerge();
    // Rank 0 is outside the slice, so neither this reply nor the next one holds the player.
    ASSERT_TRUE(merge.merge(slice(20, 26, 0)));
    std::vector<LeaderboardEntryData> reply = slice(5, 8, 0, "q");
    for (int rank = 20; rank <= 26; ++rank) {
        reply.push_back(entry(rank + 10, "p" + std::to_string(rank)));  // all seven drop
    }
    const auto outcome = merge.merge(reply);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->passedBy, 0);
    // Seven known rows with new ranks and four new rivals, with no simulated row among them.
    EXPECT_EQ(merge.rows().size(), 11u);
    EXPECT_TRUE(std::ranges::none_of(merge.rows(), [](const auto& r) { return r.data.isDummy; }));
    EXPECT_FALSE(merge.isProcessing());
}

TEST(LeaderboardMerge, UpdateWithoutThePlayerAddsRowsAndEndsAtOnce) {
    auto merge = makeMerge();
    const auto outcome = merge.merge(slice(1, 5, 0));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->player);
    EXPECT_EQ(merge.rows().size(), 5u);
    // Without the player there is nothing to slide, so merge closes the round itself and no
    // reposition or cleanUp is needed.
    EXPECT_FALSE(merge.isProcessing());
    EXPECT_TRUE(merge.merge(slice(1, 5, 3)).has_value());  // the next update is not held back
}

TEST(LeaderboardMerge, EmptyUpdateMarksRowsNotUpdatedAndKeepsThem) {
    auto merge = makeMerge();
    round(merge, slice(1, 7, 4));
    const auto outcome = merge.merge({});
    // The player is found in the rows already held, so an empty reply still opens a round that has
    // to be finished below.
    ASSERT_TRUE(outcome && outcome->player);
    EXPECT_TRUE(outcome->created.empty());
    EXPECT_TRUE(std::ranges::none_of(merge.rows(), [](const auto& r) { return r.data.hasBeenUpdated; }));
    merge.reposition();
    EXPECT_TRUE(merge.cleanUp().removed.empty());
    EXPECT_EQ(ranksInOrder(merge), range(1, 7));
}

TEST(LeaderboardMerge, UpdateDuringARoundWaitsForTheCleanUp) {
    auto merge = makeMerge();
    ASSERT_TRUE(merge.merge(slice(1, 7, 4)));
    merge.reposition();
    // The round is still open, so this reply is not merged; the list only remembers that one is
    // waiting.
    EXPECT_FALSE(merge.merge(slice(1, 7, 3)).has_value());
    EXPECT_TRUE(merge.isWaitingToProcess());
    const auto cleaned = merge.cleanUp();
    // takePending tells the caller to bring the waiting reply now. The flag is cleared with it,
    // and the test hands in the same reply again.
    EXPECT_TRUE(cleaned.takePending);
    EXPECT_FALSE(merge.isWaitingToProcess());
    EXPECT_TRUE(merge.merge(slice(1, 7, 3)).has_value());
}

}  // namespace
