#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "Tower/MachineInfo.h"

// One floor of the tower. The tower's own floors (0, the ground floor, and -1, the construction
// floor on top) have no machine list.
class FloorInfo {
public:
    FloorInfo(std::int64_t floorNumber, std::optional<std::vector<MachineInfo>> machines, bool locked,
              int starsRequired);

    // A floor object of a lobby reply's `floors` list; none when its number is out of range. A
    // machine whose id is out of range is left off the floor.
    static std::optional<FloorInfo> fromReply(const nlohmann::json& floor);

    std::int64_t floorNumber() const { return floorNumber_; }
    const std::optional<std::vector<MachineInfo>>& machines() const { return machines_; }
    bool isLocked() const { return locked_; }
    int starsRequiredToUnlock() const { return starsRequired_; }

    // Drops the machine list; a floor without one is left as it is.
    void destroy() { machines_.reset(); }

private:
    std::int64_t floorNumber_;
    std::optional<std::vector<MachineInfo>> machines_;
    bool locked_;
    int starsRequired_;
};
