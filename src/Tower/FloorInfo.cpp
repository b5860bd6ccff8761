#include "Tower/FloorInfo.h"

#include "ReplyReader.h"

FloorInfo::FloorInfo(int floorNumber, std::optional<std::vector<MachineInfo>> machines, bool locked,
                     int starsRequired)
    : floorNumber_(floorNumber),
      machines_(std::move(machines)),
      locked_(locked),
      starsRequired_(starsRequired) {}

FloorInfo FloorInfo::fromReply(const nlohmann::json& floor) {
    const ReplyReader reply(floor);
    std::vector<MachineInfo> machines;
    for (const auto& machine : reply.list("machines")) {
        machines.push_back(MachineInfo::fromReply(machine));
    }
    return FloorInfo(static_cast<int>(reply.integer("floor_number")), std::move(machines),
                     reply.flag("locked"), static_cast<int>(reply.integer("stars_required")));
}
