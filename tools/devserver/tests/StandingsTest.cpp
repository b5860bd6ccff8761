#include "game/Players.h"
#include "game/Tournaments.h"
#include "storage/GameSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace devserver {
namespace {

struct Row {
    std::string id;
    std::int64_t tokens = 0;
    std::int64_t playerId = 0;
};

// A tournament of one machine with players whose winnings tie with each other and with rivals.
class StandingsTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 10'000;
    static constexpr std::int64_t kLength = 1'000;

    StandingsTest() {
        createGameSchema(database_);
        tournament_ = tournaments_.current(1, kStart);
    }

    std::int64_t addPlayer(std::int64_t tokens) {
        const auto id = players_.create("Player " + std::to_string(++created_), "", kStart).player.id;
        tournaments_.join(tournament_.id, id);
        if (tokens > 0) {
            tournaments_.addTokens(tournament_.id, id, tokens);
        }
        return id;
    }

    // The whole field read from the tables and sorted, the way a leaderboard is ranked.
    std::vector<Row> wholeField(std::int64_t now) {
        const double share = static_cast<double>(now - kStart) / kLength;
        std::vector<Row> rows;
        Statement rivals(database_,
                         "SELECT rival, final_tokens FROM tournament_rivals WHERE tournament_id = ?");
        rivals.bind(1, tournament_.id);
        while (rivals.step()) {
            const auto tokens =
                static_cast<std::int64_t>(std::floor(static_cast<double>(rivals.integer(1)) * share));
            rows.push_back({"rival_" + std::to_string(rivals.integer(0)), tokens, 0});
        }
        Statement entries(database_,
                          "SELECT player_id, tokens FROM tournament_entries WHERE tournament_id = ?");
        entries.bind(1, tournament_.id);
        while (entries.step()) {
            rows.push_back({std::to_string(entries.integer(0)), entries.integer(1), entries.integer(0)});
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& left, const Row& right) {
            return left.tokens != right.tokens ? left.tokens > right.tokens : left.playerId > right.playerId;
        });
        return rows;
    }

    std::vector<std::int64_t> rivalTokensAt(std::int64_t now) {
        std::vector<std::int64_t> tokens;
        for (const auto& row : wholeField(now)) {
            if (row.playerId == 0) {
                tokens.push_back(row.tokens);
            }
        }
        return tokens;
    }

    nlohmann::json leaderboardOf(std::int64_t playerId, std::int64_t now) {
        nlohmann::json reply;
        tournaments_.writeLeaderboard(tournament_, playerId, now, false, reply);
        return reply;
    }

    // The ids and ranks of `ranks`, next to the same places of the whole field.
    static std::vector<std::pair<std::string, std::int64_t>> idsAndRanks(const nlohmann::json& ranks) {
        std::vector<std::pair<std::string, std::int64_t>> places;
        for (const auto& row : ranks) {
            places.emplace_back(row["id"].get<std::string>(), row["global_rank"].get<std::int64_t>());
        }
        return places;
    }
    static std::vector<std::pair<std::string, std::int64_t>> placesOf(const std::vector<Row>& field,
                                                                      std::int64_t first, std::int64_t last) {
        std::vector<std::pair<std::string, std::int64_t>> places;
        for (auto rank = first; rank <= last; ++rank) {
            places.emplace_back(field[static_cast<std::size_t>(rank - 1)].id, rank);
        }
        return places;
    }

    std::string leaderOf(std::int64_t now) {
        return leaderboardOf(0, now)["ranks"][0]["id"].get<std::string>();
    }

    SqliteDatabase database_{":memory:"};
    const MachineCatalog catalog_ =
        MachineCatalog::load(VANTORRA_SOURCE_DIR "/tools/devserver/machines.json");
    GameRandom random_{11};
    Players players_{database_};
    Tournaments tournaments_{database_, catalog_, random_, kLength};
    Tournament tournament_;
    int created_ = 0;
};

TEST_F(StandingsTest, EachPlayerGetsTheSevenPlacesAroundThemOfTheWholeField) {
    const std::int64_t now = kStart + kLength / 2;
    std::vector<std::int64_t> ids;
    // Players level with a rival and with each other, players without winnings, and the rest spread out.
    for (const auto tokens : rivalTokensAt(now)) {
        ids.push_back(addPlayer(tokens));
    }
    for (int i = 0; i < 30; ++i) {
        ids.push_back(addPlayer(i % 3 == 0 ? 0 : static_cast<std::int64_t>(i / 2) * 700));
    }
    const auto field = wholeField(now);
    const auto count = static_cast<std::int64_t>(field.size());
    ASSERT_EQ(count, 19 + 19 + 30);
    for (const auto id : ids) {
        const auto place =
            std::find_if(field.begin(), field.end(), [id](const Row& row) { return row.playerId == id; });
        const std::int64_t rank = place - field.begin() + 1;
        // Three above and three below the player; the top seven while the player stands in the top four.
        const std::int64_t first = std::max<std::int64_t>(1, rank - 3);
        const std::int64_t last = std::min(count, std::max(rank + 3, first + 6));
        const auto reply = leaderboardOf(id, now);
        EXPECT_EQ(idsAndRanks(reply["ranks"]), placesOf(field, first, last)) << "player at rank " << rank;
        EXPECT_EQ(reply["leaderboard_count"], count);
    }
    // Someone outside the field sees the top seven.
    EXPECT_EQ(idsAndRanks(leaderboardOf(0, now)["ranks"]), placesOf(field, 1, 7));

    // The rivals climb as the run goes on, and the places follow them without a change stored.
    const std::int64_t late = kStart + kLength;
    const auto lateField = wholeField(late);
    const auto last = static_cast<std::int64_t>(lateField.size());
    EXPECT_EQ(idsAndRanks(leaderboardOf(lateField.back().playerId, late)["ranks"]),
              placesOf(lateField, last - 3, last));
}

TEST_F(StandingsTest, ARolledBackWinLeavesTheOrderAsStored) {
    const std::int64_t now = kStart + kLength / 2;
    const auto leader = addPlayer(1'000'000);
    const auto chaser = addPlayer(10);
    {
        Transaction refused(database_);
        tournaments_.addTokens(tournament_.id, chaser, 5'000'000);
        EXPECT_EQ(leaderOf(now), std::to_string(chaser));
    }
    tournaments_.dropUncommitted();
    EXPECT_EQ(leaderOf(now), std::to_string(leader));
    {
        Transaction kept(database_);
        tournaments_.addTokens(tournament_.id, chaser, 5'000'000);
        kept.commit();
    }
    tournaments_.keepCommitted();
    EXPECT_EQ(leaderOf(now), std::to_string(chaser));
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// A field of hundreds: one good spin carries the player past many rivals, and the reply still
// holds only the seven places around them, each rival under a name of its own.
TEST(LargeFieldTest, TheSliceStaysSevenRowsAndRivalNamesDoNotRepeat) {
    SqliteDatabase database{":memory:"};
    createGameSchema(database);
    const MachineCatalog catalog = MachineCatalog::load(VANTORRA_SOURCE_DIR "/tools/devserver/machines.json");
    GameRandom random{5};
    Players players{database};
    Tournaments tournaments{database, catalog, random, 1000, 300};
    const Tournament tournament = tournaments.current(1, 0);
    const auto player = players.create("Climber", "", 0).player.id;
    tournaments.join(tournament.id, player);

    nlohmann::json before;
    tournaments.writeLeaderboard(tournament, player, 500, false, before);
    tournaments.addTokens(tournament.id, player, 1'000'000);
    nlohmann::json after;
    tournaments.writeLeaderboard(tournament, player, 500, false, after);

    EXPECT_EQ(before["leaderboard_count"], 301);
    EXPECT_EQ(before["ranks"].size(), 4u);  // last place: three above
    EXPECT_EQ(after["ranks"].size(), 7u);   // now in the top four: the top seven
    EXPECT_GT(before["ranks"].back()["global_rank"].get<int>() - 3,
              after["ranks"][0]["global_rank"].get<int>());

    std::set<std::string> names;
    Statement rivals(database, "SELECT name FROM tournament_rivals WHERE tournament_id = ?");
    rivals.bind(1, tournament.id);
    while (rivals.step()) {
        names.insert(rivals.text(0));
    }
    EXPECT_EQ(names.size(), 300u);
}

}  // namespace
}  // namespace devserver
