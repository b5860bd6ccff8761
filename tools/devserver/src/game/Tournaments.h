#pragma once

#include "game/GameRandom.h"
#include "game/GameRules.h"
#include "game/MachineCatalog.h"
#include "game/TournamentField.h"
#include "storage/SqliteDatabase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace devserver {

struct Tournament {
    std::int64_t id = 0;
    int machineId = 0;
    std::int64_t startsAt = 0;
    std::int64_t endsAt = 0;

    bool endedAt(std::int64_t now) const { return now >= endsAt; }
};

// The timed tournament of every machine, with simulated rivals whose winnings grow over its run,
// the prize tiers, and each player's prize, collected once. The order of each field is kept in
// memory beside the stored winnings; it runs inside the game's transactions, and whoever rolls one
// back calls `dropUncommitted` so the fields it touched are read again from what was kept.
class Tournaments {
public:
    Tournaments(SqliteDatabase& database, const MachineCatalog& catalog, GameRandom& random,
                std::int64_t durationSeconds, int rivals = rules::kRivalsPerTournament)
        : database_(database),
          catalog_(catalog),
          random_(random),
          durationSeconds_(durationSeconds),
          rivals_(rivals) {}

    // The machine's running tournament; a new one starts when the last has ended.
    Tournament current(int machineId, std::int64_t now);
    std::optional<Tournament> find(std::int64_t tournamentId);

    void join(std::int64_t tournamentId, std::int64_t playerId);
    void addTokens(std::int64_t tournamentId, std::int64_t playerId, std::int64_t tokens);

    // The `tiers` object, `ranks` and `leaderboard_count` of a reply; the shares only when asked.
    // `ranks` holds the rows around the player that the panel keeps in view (the top rows when the
    // player is not in the field), not the whole field.
    void writeLeaderboard(const Tournament& tournament, std::int64_t playerId, std::int64_t now,
                          bool withShares, nlohmann::json& reply);

    // The player's tournaments that ended within the last days, for the lobby. A result without a
    // prize is reported unclaimed once and as claimed afterwards.
    nlohmann::json resultsFor(std::int64_t playerId, std::int64_t now);

    struct Prize {
        int tier = 0;
        std::int64_t credits = 0;
    };
    // Marks the prize collected and returns it; throws ApiError when there is nothing to collect.
    Prize collect(std::int64_t playerId, std::int64_t tournamentId, std::int64_t now);

    // Last rank of each tier (running sums of the tier sizes) for a field of `count`.
    static std::array<std::int64_t, 4> tierLastRanks(std::int64_t count);
    static int tierOfRank(std::int64_t rank, std::int64_t count);

    // After a commit the fields in memory match what is stored; after a rollback the fields that
    // the transaction touched are forgotten and read again when next used.
    void keepCommitted() { touched_.clear(); }
    void dropUncommitted();

private:
    TournamentField& fieldOf(std::int64_t tournamentId);
    TournamentField loadField(std::int64_t tournamentId);
    // Social id and name of each real player among the places, by player id.
    std::unordered_map<std::int64_t, std::pair<std::string, std::string>> socialIdsAndNames(
        const std::vector<TournamentField::Place>& places);
    nlohmann::json rankRows(const TournamentField& field, std::int64_t first, std::int64_t last,
                            double share);
    Tournament create(int machineId, std::int64_t startsAt);
    Prize prizeOf(const Tournament& tournament, std::int64_t playerId, std::int64_t now, std::int64_t* rank,
                  std::int64_t* fieldSize);

    SqliteDatabase& database_;
    const MachineCatalog& catalog_;
    GameRandom& random_;
    std::int64_t durationSeconds_;
    int rivals_;
    std::unordered_map<std::int64_t, TournamentField> fields_;
    std::unordered_set<std::int64_t> touched_;
};

}  // namespace devserver
