/*
 * Turns one floor object of a lobby reply into a FloorInfo, passing each entry of its machine list
 * through MachineInfo::fromReply and keeping those that yield a machine.
 */
#include "Tower/FloorInfo.h"

#include "ReplyReader.h"

FloorInfo::FloorInfo(std::int64_t floorNumber, std::optional<std::vector<MachineInfo>> machines, bool locked,
                     int starsRequired)
    : floorNumber_(floorNumber),
      machines_(std::move(machines)),
      locked_(locked),
      starsRequired_(starsRequired) {}

std::optional<FloorInfo> FloorInfo::fromReply(const nlohmann::json& floor) {
    const ReplyReader reply(floor);
    const auto floorNumber = reply.idOrSkip("floor_number", "floor");
    if (!floorNumber) {
        return std::nullopt;
    }
    std::vector<MachineInfo> machines;
    for (const auto& machine : reply.list("machines")) {
        if (auto info = MachineInfo::fromReply(machine)) {
            machines.push_back(std::move(*info));
        }
    }
    // The list is set even when it came out empty, so a floor from a reply still differs from a
    // floor built without one.
    return FloorInfo(*floorNumber, std::move(machines), reply.flag("locked"),
                     reply.integer<int>("stars_required"));
}
