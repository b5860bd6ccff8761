#pragma once

#include "game/GameRandom.h"
#include "game/MachineCatalog.h"
#include "storage/SqliteDatabase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>

namespace devserver {

struct MachineStanding {
    std::int64_t creditsWon = 0;
    int winOnlyQuantity = 0;
    nlohmann::json prizeOrder = nlohmann::json::array();
    std::int64_t tournamentId = 0;
    std::map<int, std::int64_t> reelItems;  // symbol id → count collected

    // Stars 1 to 3: the credit target, every reel-item target, the whole collection.
    std::array<bool, 3> stars(const MachineDefinition& machine) const;
    int starCount(const MachineDefinition& machine) const;
};

// A player's objectives on each machine and the tournament they play it in.
class MachineProgress {
public:
    MachineProgress(SqliteDatabase& database, const MachineCatalog& catalog, GameRandom& random)
        : database_(database), catalog_(catalog), random_(random) {}

    MachineStanding load(std::int64_t playerId, const MachineDefinition& machine);
    // The tournament the player plays the machine in (`tournamentId` of `load`), 0 for none yet.
    std::int64_t tournamentOf(std::int64_t playerId, int machineId);
    int totalStars(std::int64_t playerId);
    bool isUnlocked(std::int64_t playerId, const MachineDefinition& machine);

    void addCreditsWon(std::int64_t playerId, int machineId, std::int64_t amount);
    void addReelItem(std::int64_t playerId, int machineId, int symbolId, std::int64_t amount);
    void addCollectionPiece(std::int64_t playerId, int machineId);
    void setTournament(std::int64_t playerId, int machineId, std::int64_t tournamentId);

    // The `objectives` object of the machine and spin replies.
    static nlohmann::json objectives(const MachineDefinition& machine, const MachineStanding& standing,
                                     bool forMachineLoad, bool wonCollectionPiece);

private:
    void ensure(std::int64_t playerId, const MachineDefinition& machine);

    SqliteDatabase& database_;
    const MachineCatalog& catalog_;
    GameRandom& random_;
};

}  // namespace devserver
