#pragma once

#include "game/GameRandom.h"
#include "game/MachineCatalog.h"
#include "storage/SqliteDatabase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Tournament {
    std::int64_t id = 0;
    int machineId = 0;
    std::int64_t startsAt = 0;
    std::int64_t endsAt = 0;

    bool endedAt(std::int64_t now) const { return now >= endsAt; }
};

struct Standing {
    std::string id;
    std::string fbid;
    std::string name;
    std::int64_t tokens = 0;
    std::int64_t playerId = 0;  // 0 for a simulated rival
};

// The timed tournament of every machine, with simulated rivals whose winnings grow over its run,
// the prize tiers, and each player's prize, collected once.
class Tournaments {
public:
    Tournaments(SqliteDatabase& database, const MachineCatalog& catalog, GameRandom& random,
                std::int64_t durationSeconds)
        : database_(database), catalog_(catalog), random_(random), durationSeconds_(durationSeconds) {}

    // The machine's running tournament; a new one starts when the last has ended.
    Tournament current(int machineId, std::int64_t now);
    std::optional<Tournament> find(std::int64_t tournamentId);

    void join(std::int64_t tournamentId, std::int64_t playerId);
    void addTokens(std::int64_t tournamentId, std::int64_t playerId, std::int64_t tokens);

    // Everyone in the tournament, best first, rivals counted as far as the run has gone.
    std::vector<Standing> standings(const Tournament& tournament, std::int64_t now);

    // The `tiers` object, `ranks` and `leaderboard_count` of a reply; the shares only when asked.
    void writeLeaderboard(const Tournament& tournament, std::int64_t now, bool withShares,
                          nlohmann::json& reply);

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

private:
    Tournament create(int machineId, std::int64_t startsAt);
    Prize prizeOf(const Tournament& tournament, std::int64_t playerId, std::int64_t now, std::int64_t* rank,
                  std::int64_t* fieldSize);

    SqliteDatabase& database_;
    const MachineCatalog& catalog_;
    GameRandom& random_;
    std::int64_t durationSeconds_;
};

}  // namespace devserver
