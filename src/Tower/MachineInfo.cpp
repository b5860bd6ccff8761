#include "Tower/MachineInfo.h"

#include "ReplyReader.h"

MachineInfo::MachineInfo(int machineId, int sortOrder, double creditTarget, int prizeSetQuantity,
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

MachineInfo MachineInfo::fromReply(const nlohmann::json& machine) {
    const ReplyReader reply(machine);
    return MachineInfo(
        static_cast<int>(reply.integer("machine_id")), static_cast<int>(reply.integer("sort_order")),
        static_cast<double>(reply.integer("credit_target")),
        static_cast<int>(reply.integer("prize_set_quantity")), static_cast<int>(reply.integer("stars")),
        reply.flag("star_1"), reply.flag("star_2"), reply.flag("star_3"));
}
