/*
 * Stores what a player has achieved on each machine and derives stars and unlocked floors from it.
 * Credits, collection pieces and the tournament live in one machine_progress row per player and
 * machine, while reel items have rows of their own. Writers of the first table call ensure before
 * their UPDATE, and load gathers both tables into a MachineStanding. Stars are not stored: they
 * are computed from a standing and the catalog's targets each time, so changed targets take effect
 * at once.
 */
#include "game/MachineProgress.h"

#include <numeric>
#include <vector>

namespace devserver {

std::array<bool, 3> MachineStanding::stars(const MachineDefinition& machine) const {
    // Starts true, so a machine without reel-item targets grants this star from the beginning.
    // With targets 10 and 5 and holdings of 10 and 4, the second symbol turns it false.
    bool reelItemsDone = true;
    for (const auto& symbol : machine.symbols) {
        if (symbol.kind == SymbolKind::Regular && symbol.reelItemTarget > 0) {
            const auto found = reelItems.find(symbol.id);
            // A symbol never collected has no entry in the map and counts as 0.
            const std::int64_t held = found == reelItems.end() ? 0 : found->second;
            reelItemsDone = reelItemsDone && held >= symbol.reelItemTarget;
        }
    }
    return {creditsWon >= machine.creditTarget, reelItemsDone, winOnlyQuantity >= machine.winOnlyTarget};
}

int MachineStanding::starCount(const MachineDefinition& machine) const {
    const auto held = stars(machine);
    return static_cast<int>(held[0]) + static_cast<int>(held[1]) + static_cast<int>(held[2]);
}

// Creates the row on first use, because an UPDATE on a missing row would change nothing and the
// progress would be lost. An existing row keeps its prize order.
void MachineProgress::ensure(std::int64_t playerId, const MachineDefinition& machine) {
    if (database_.queryInteger("SELECT 1 FROM machine_progress WHERE player_id = ? AND machine_id = ?",
                               playerId, machine.id)) {
        return;
    }
    // The prize order is a shuffle of 0 to winOnlyTarget - 1, for example [2,0,3,1] for a target
    // of 4. It draws from the game's shared random source, so creating a row also shifts the draws
    // that follow.
    std::vector<int> order(static_cast<std::size_t>(machine.winOnlyTarget));
    std::iota(order.begin(), order.end(), 0);
    random_.shuffle(order);
    database_.run("INSERT INTO machine_progress (player_id, machine_id, prize_order) VALUES (?, ?, ?)",
                  playerId, machine.id, nlohmann::json(order).dump());
}

// Only reads: without a row the standing keeps its defaults of zero and an empty prize order, and
// no row is created.
MachineStanding MachineProgress::load(std::int64_t playerId, const MachineDefinition& machine) {
    MachineStanding standing;
    Statement query(database_,
                    "SELECT credits_won, win_only_quantity, prize_order, tournament_id FROM machine_progress "
                    "WHERE player_id = ? AND machine_id = ?");
    query.bind(1, playerId).bind(2, machine.id);
    if (query.step()) {
        standing.creditsWon = query.integer(0);
        standing.winOnlyQuantity = static_cast<int>(query.integer(1));
        // Text that does not parse gives a discarded JSON value here, not an exception.
        standing.prizeOrder = nlohmann::json::parse(query.text(2), nullptr, false);
        standing.tournamentId = query.integer(3);
    }
    // Read whether or not the first query found a row, since addReelItem writes its table without
    // calling ensure.
    Statement items(database_,
                    "SELECT symbol_id, quantity FROM reel_items WHERE player_id = ? AND machine_id = ?");
    items.bind(1, playerId).bind(2, machine.id);
    while (items.step()) {
        standing.reelItems[static_cast<int>(items.integer(0))] = items.integer(1);
    }
    return standing;
}

std::int64_t MachineProgress::tournamentOf(std::int64_t playerId, int machineId) {
    return database_
        .queryInteger("SELECT tournament_id FROM machine_progress WHERE player_id = ? AND machine_id = ?",
                      playerId, machineId)
        .value_or(0);
}

// Loads the standing of every machine in the catalog, at two queries each, so the cost grows with
// the number of machines.
int MachineProgress::totalStars(std::int64_t playerId) {
    int stars = 0;
    for (const auto& machine : catalog_.machines()) {
        stars += load(playerId, machine).starCount(machine);
    }
    return stars;
}

bool MachineProgress::isUnlocked(std::int64_t playerId, const MachineDefinition& machine) {
    for (const auto& floor : catalog_.floors()) {
        if (floor.number == machine.floor) {
            // A floor that requires no stars is open without counting them. Otherwise stars from
            // all machines count: a floor that needs 5 stays closed at 4 and opens at 5.
            return floor.starsRequired <= 0 || totalStars(playerId) >= floor.starsRequired;
        }
    }
    // A machine whose floor number is not in the catalog stays locked.
    return false;
}

void MachineProgress::addCreditsWon(std::int64_t playerId, int machineId, std::int64_t amount) {
    // The id must be one the catalog knows, because the lookup's result is dereferenced; the same
    // holds for the other methods that call ensure this way.
    ensure(playerId, *catalog_.machine(machineId));
    database_.run(
        "UPDATE machine_progress SET credits_won = credits_won + ? WHERE player_id = ? AND machine_id = ?",
        amount, playerId, machineId);
}

void MachineProgress::addReelItem(std::int64_t playerId, int machineId, int symbolId, std::int64_t amount) {
    // One statement covers the first item and later ones: with 3 held and an amount of 2, the
    // insert meets the existing row and the quantity becomes 5. excluded stands for the row the
    // insert tried to add.
    database_.run(
        "INSERT INTO reel_items (player_id, machine_id, symbol_id, quantity) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_id, machine_id, symbol_id) DO UPDATE SET quantity = quantity + "
        "excluded.quantity",
        playerId, machineId, symbolId, amount);
}

// The count is not capped at the target; the star test uses >=, so extra pieces do no harm to it.
void MachineProgress::addCollectionPiece(std::int64_t playerId, int machineId) {
    ensure(playerId, *catalog_.machine(machineId));
    database_.run(
        "UPDATE machine_progress SET win_only_quantity = win_only_quantity + 1 WHERE player_id = ? AND "
        "machine_id = ?",
        playerId, machineId);
}

// Replaces the earlier tournament, so a player has at most one per machine.
void MachineProgress::setTournament(std::int64_t playerId, int machineId, std::int64_t tournamentId) {
    ensure(playerId, *catalog_.machine(machineId));
    database_.run("UPDATE machine_progress SET tournament_id = ? WHERE player_id = ? AND machine_id = ?",
                  tournamentId, playerId, machineId);
}

nlohmann::json MachineProgress::objectives(const MachineDefinition& machine, const MachineStanding& standing,
                                           bool forMachineLoad, bool wonCollectionPiece) {
    nlohmann::json reelItems = nlohmann::json::array();
    for (const auto& symbol : machine.symbols) {
        // The same filter as in MachineStanding::stars, so the listed items are just those that
        // decide s2.
        if (symbol.kind == SymbolKind::Regular && symbol.reelItemTarget > 0) {
            const auto found = standing.reelItems.find(symbol.id);
            reelItems.push_back({{"slot_item_id", symbol.id},
                                 {"quantity", found == standing.reelItems.end() ? 0 : found->second},
                                 {"target", symbol.reelItemTarget}});
        }
    }
    const auto stars = standing.stars(machine);
    nlohmann::json objectives = {{"credits_won", standing.creditsWon},
                                 {"credit_target", machine.creditTarget},
                                 {"win_only_quantity", standing.winOnlyQuantity},
                                 {"win_only_target", machine.winOnlyTarget},
                                 {"reel_item_progress", reelItems},
                                 {"s1", stars[0] ? 1 : 0},
                                 {"s2", stars[1] ? 1 : 0},
                                 {"s3", stars[2] ? 1 : 0}};
    // A machine load gets the puzzle's layout, while other replies get won_win_only instead;
    // wonCollectionPiece is ignored for a load.
    if (forMachineLoad) {
        objectives["prize_order"] = standing.prizeOrder;
        objectives["puzzle_row_size"] = machine.puzzleRowSize;
    } else {
        objectives["won_win_only"] = wonCollectionPiece;
    }
    return objectives;
}

}  // namespace devserver
