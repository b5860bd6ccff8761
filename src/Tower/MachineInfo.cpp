/*
 * Turns one machine object of a lobby reply into a MachineInfo, yielding nothing when no usable id
 * is found, and derives the picture's path from the id.
 */
#include "Tower/MachineInfo.h"

#include "ReplyReader.h"

// The names in the initialisers are the parameters, not the fields, so the path doesn't depend on
// field order. Id 42 gives "42/lobby-hd.png".
MachineInfo::MachineInfo(std::int64_t machineId, int sortOrder, double creditTarget, int prizeSetQuantity,
                         int starCount, bool hasStar1, bool hasStar2, bool hasStar3)
    : machineId(machineId),
      sortOrder(sortOrder),
      creditTarget(creditTarget),
      prizeSetQuantity(prizeSetQuantity),
      lobbyImage(std::to_string(machineId) + "/lobby-hd.png"),
      starCount(starCount),
      hasStar1(hasStar1),
      hasStar2(hasStar2),
      hasStar3(hasStar3) {}

std::optional<MachineInfo> MachineInfo::fromReply(const nlohmann::json& machine) {
    const ReplyReader reply(machine);
    const auto machineId = reply.idOrSkip("machine_id", "machine");
    if (!machineId) {
        return std::nullopt;
    }
    return MachineInfo(*machineId, reply.integer<int>("sort_order"),
                       static_cast<double>(reply.integer("credit_target")),
                       reply.integer<int>("prize_set_quantity"), reply.integer<int>("stars"),
                       reply.flag("star_1"), reply.flag("star_2"), reply.flag("star_3"));
}
