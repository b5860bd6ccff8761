#include "Tower/FloorInfo.h"

#include "ReplyReading.h"

FloorInfo::FloorInfo(int floorNumber, std::optional<std::vector<MachineInfo>> machines, bool locked,
                     int starsRequired)
    : floorNumber_(floorNumber),
      machines_(std::move(machines)),
      locked_(locked),
      starsRequired_(starsRequired) {}

FloorInfo FloorInfo::fromReply(const nlohmann::json& floor) {
    using R = ReplyReading;
    std::vector<MachineInfo> machines;
    for (const auto& machine : R::list(floor, "machines")) {
        machines.push_back(MachineInfo::fromReply(machine));
    }
    return FloorInfo(static_cast<int>(R::integer(floor, "floor_number")), std::move(machines),
                     R::flag(floor, "locked"), static_cast<int>(R::integer(floor, "stars_required")));
}
