#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "Tower/MachineInfo.h"

// One floor of the tower. The tower's own floors (0, the ground floor, and -1, the construction
// floor on top) have no machine list.
class FloorInfo {
public:
    FloorInfo(int floorNumber, std::optional<std::vector<MachineInfo>> machines, bool locked,
              int starsRequired);

    // A floor object of a lobby reply's `floors` list.
    static FloorInfo fromReply(const nlohmann::json& floor);

    int floorNumber() const { return floorNumber_; }
    const std::optional<std::vector<MachineInfo>>& machines() const { return machines_; }
    bool isLocked() const { return locked_; }
    int starsRequiredToUnlock() const { return starsRequired_; }

    // Drops the machine list; a floor without one is left as it is.
    void destroy() { machines_.reset(); }

private:
    int floorNumber_;
    std::optional<std::vector<MachineInfo>> machines_;
    bool locked_;
    int starsRequired_;
};
