#pragma once

#include <nlohmann/json.hpp>
#include <string>

// One slot machine on a floor of the tower, from the lobby reply.
struct MachineInfo {
    MachineInfo(int machineId, int sortOrder, double creditTarget, int prizeSetQuantity, int starCount,
                bool hasStar1, bool hasStar2, bool hasStar3);

    // A machine object of a lobby reply's floor.
    static MachineInfo fromReply(const nlohmann::json& machine);

    int machineId;  // also the name of its folder on the content server and in the cache
    int sortOrder;
    double creditTarget;
    int prizeSetQuantity;
    std::string lobbyImage;  // "<machineId>/lobby-hd.png", the tower picture's relative path
    int starCount;
    bool hasStar1;
    bool hasStar2;
    bool hasStar3;
};
