#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devserver {

enum class SymbolKind { Regular, Scatter, Minigame, WinOnly };

struct SymbolInfo {
    int id = 0;
    std::string picture;
    std::string imageUrl;
    SymbolKind kind = SymbolKind::Regular;
    std::array<int, 3> counts{1, 1, 1};
    // Equal symbols in a row from the left reel (2 or 3) → multiple of the bet per line.
    std::map<int, std::int64_t> pays;
    int reelItemTarget = 0;
};

struct PayLine {
    int number = 0;
    std::array<int, 3> positions{};
};

struct MachineDefinition {
    int id = 0;
    std::string name;
    int floor = 0;
    int sortOrder = 0;
    std::array<std::string, 5> colors;
    std::vector<std::int64_t> bets;
    std::int64_t creditTarget = 0;
    int winOnlyTarget = 0;
    int puzzleRowSize = 0;
    std::array<std::int64_t, 4> tournamentRewards{};
    nlohmann::json sounds;
    std::vector<SymbolInfo> symbols;
    std::vector<std::string> files;
    // One strip of symbol ids per reel, each symbol as often as its count for that reel.
    std::array<std::vector<int>, 3> strips;

    const SymbolInfo* symbol(int symbolId) const;
    bool allowsBet(std::int64_t bet) const;
};

struct FloorDefinition {
    int number = 0;
    int starsRequired = 0;
    std::vector<int> machineIds;
};

// The machines, floors and pay lines of the tower, read once from the machines file.
class MachineCatalog {
public:
    // Throws std::runtime_error with the file name and the problem when the file is unusable.
    static MachineCatalog load(const std::string& path);
    static MachineCatalog fromJson(const nlohmann::json& document);

    const MachineDefinition* machine(int machineId) const;
    const std::vector<MachineDefinition>& machines() const { return machines_; }
    const std::vector<FloorDefinition>& floors() const { return floors_; }
    const std::vector<PayLine>& payLines() const { return payLines_; }

private:
    std::vector<MachineDefinition> machines_;
    std::vector<FloorDefinition> floors_;
    std::vector<PayLine> payLines_;
};

}  // namespace devserver
