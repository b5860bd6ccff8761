/*
 * Builds the machine catalog from a JSON file and answers lookups in it. load reads and parses the
 * file, and fromJson turns pay lines, floors and machines into structs, building the reel strips
 * of each machine as it goes. A missing field, an unknown symbol kind, a short reel or a floor
 * with an unknown machine throws, so a catalog is either complete or not returned. Lookups scan
 * the vectors and return pointers into them, which stay valid only as long as the catalog they
 * came from.
 */
#include "game/MachineCatalog.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace devserver {

namespace {

// Unknown text throws instead of falling back to Regular, so a misspelled kind stops the load and
// does not quietly change how the symbol counts.
SymbolKind kindFromText(const std::string& kind) {
    if (kind == "scatter") {
        return SymbolKind::Scatter;
    }
    if (kind == "minigame") {
        return SymbolKind::Minigame;
    }
    if (kind == "win_only") {
        return SymbolKind::WinOnly;
    }
    if (kind == "regular") {
        return SymbolKind::Regular;
    }
    throw std::runtime_error("unknown symbol kind " + kind);
}

// Fields read with at are required and throw when absent; pays and reel_item_target may be left
// out and then mean no pays and no target.
SymbolInfo readSymbol(const nlohmann::json& item) {
    SymbolInfo symbol;
    symbol.id = item.at("id").get<int>();
    symbol.picture = item.at("picture").get<std::string>();
    symbol.imageUrl = item.at("image_url").get<std::string>();
    symbol.kind = kindFromText(item.at("kind").get<std::string>());
    symbol.counts = item.at("counts").get<std::array<int, 3>>();
    const nlohmann::json pays = item.value("pays", nlohmann::json::object());
    for (const auto& [count, multiple] : pays.items()) {
        // JSON object keys are text, so the symbol count is converted here: {"2": 5, "3": 40}
        // becomes pays[2] = 5 and pays[3] = 40.
        symbol.pays[std::stoi(count)] = multiple.get<std::int64_t>();
    }
    symbol.reelItemTarget = item.value("reel_item_target", 0);
    return symbol;
}

// Strips are shuffled with a generator seeded by the machine id, so a machine's reels are the
// same on every start whatever the game's own seed.
void buildStrips(MachineDefinition& machine) {
    // The seed depends on the id alone: machine 2 gives 2 × 7919 + 17 = 15855. One generator runs
    // on through all three reels, so changing a count on the first reel can also reorder the later
    // ones.
    std::mt19937 shuffler(static_cast<std::uint32_t>(machine.id) * 7919u + 17u);
    for (std::size_t reel = 0; reel < 3; ++reel) {
        auto& strip = machine.strips[reel];
        for (const auto& symbol : machine.symbols) {
            // Counts of 2 for symbol 5 and 1 for symbol 8 give the strip 5, 5, 8 before the
            // shuffle. A negative count is taken as 0, since the cast to an unsigned size would
            // make it huge.
            strip.insert(strip.end(), static_cast<std::size_t>(std::max(0, symbol.counts[reel])), symbol.id);
        }
        if (strip.size() < 3) {
            throw std::runtime_error("machine " + std::to_string(machine.id) +
                                     " has fewer than 3 symbols on a reel");
        }
        std::shuffle(strip.begin(), strip.end(), shuffler);
    }
}

MachineDefinition readMachine(const nlohmann::json& item) {
    MachineDefinition machine;
    machine.id = item.at("id").get<int>();
    machine.name = item.at("name").get<std::string>();
    machine.floor = item.at("floor").get<int>();
    machine.sortOrder = item.at("sort_order").get<int>();
    machine.colors = item.at("colors").get<std::array<std::string, 5>>();
    machine.bets = item.at("bets").get<std::vector<std::int64_t>>();
    machine.creditTarget = item.at("credit_target").get<std::int64_t>();
    machine.winOnlyTarget = item.at("win_only_target").get<int>();
    machine.puzzleRowSize = item.at("puzzle_row_size").get<int>();
    machine.tournamentRewards = item.at("tournament_rewards").get<std::array<std::int64_t, 4>>();
    machine.sounds = item.at("sounds");
    machine.files = item.value("files", std::vector<std::string>{});
    for (const auto& symbol : item.at("symbols")) {
        machine.symbols.push_back(readSymbol(symbol));
    }
    // Comes last because the strips are made from the machine's id and its full list of symbols.
    buildStrips(machine);
    return machine;
}

}  // namespace

// Returns nullptr for an id the machine does not have; with duplicate ids the first symbol in file
// order wins.
const SymbolInfo* MachineDefinition::symbol(int symbolId) const {
    const auto found = std::find_if(symbols.begin(), symbols.end(),
                                    [&](const SymbolInfo& symbol) { return symbol.id == symbolId; });
    return found == symbols.end() ? nullptr : &*found;
}

// Only an exact entry of the list counts, so an amount between two listed bets is refused, and an
// empty list refuses every bet.
bool MachineDefinition::allowsBet(std::int64_t bet) const {
    return std::find(bets.begin(), bets.end(), bet) != bets.end();
}

MachineCatalog MachineCatalog::load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read the machines file " + path);
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // turns into an error that names the file.
    const auto document = nlohmann::json::parse(file, nullptr, false);
    if (document.is_discarded()) {
        throw std::runtime_error("the machines file " + path + " is not valid JSON");
    }
    try {
        // Errors from fromJson do not know the file, so they are wrapped here with its path.
        return fromJson(document);
    } catch (const std::exception& error) {
        throw std::runtime_error("the machines file " + path + " is unusable: " + error.what());
    }
}

MachineCatalog MachineCatalog::fromJson(const nlohmann::json& document) {
    MachineCatalog catalog;
    for (const auto& line : document.at("pay_lines")) {
        catalog.payLines_.push_back(
            {line.at("line").get<int>(), line.at("positions").get<std::array<int, 3>>()});
    }
    for (const auto& floor : document.at("floors")) {
        catalog.floors_.push_back({floor.at("floor_number").get<int>(), floor.at("stars_required").get<int>(),
                                   floor.at("machines").get<std::vector<int>>()});
    }
    for (const auto& machine : document.at("machines")) {
        catalog.machines_.push_back(readMachine(machine));
    }
    // Waits until all machines are read, since the floors come first. It checks one direction
    // only: a machine that no floor lists is accepted.
    for (const auto& floor : catalog.floors_) {
        for (const int id : floor.machineIds) {
            if (catalog.machine(id) == nullptr) {
                throw std::runtime_error("floor " + std::to_string(floor.number) + " lists unknown machine " +
                                         std::to_string(id));
            }
        }
    }
    return catalog;
}

// Returns nullptr for an unknown id, so callers with an id from a request need to test the result.
const MachineDefinition* MachineCatalog::machine(int machineId) const {
    const auto found =
        std::find_if(machines_.begin(), machines_.end(),
                     [&](const MachineDefinition& machine) { return machine.id == machineId; });
    return found == machines_.end() ? nullptr : &*found;
}

}  // namespace devserver
