#include "Tower/MachineInfo.h"

#include "ReplyReading.h"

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
    using R = ReplyReading;
    return MachineInfo(static_cast<int>(R::integer(machine, "machine_id")),
                       static_cast<int>(R::integer(machine, "sort_order")),
                       static_cast<double>(R::integer(machine, "credit_target")),
                       static_cast<int>(R::integer(machine, "prize_set_quantity")),
                       static_cast<int>(R::integer(machine, "stars")), R::flag(machine, "star_1"),
                       R::flag(machine, "star_2"), R::flag(machine, "star_3"));
}
