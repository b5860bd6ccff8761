#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One slot machine on a floor of the tower, from the lobby reply.
struct MachineInfo {
    MachineInfo(std::int64_t machineId, int sortOrder, double creditTarget, int prizeSetQuantity,
                int starCount, bool hasStar1, bool hasStar2, bool hasStar3);

    // A machine object of a lobby reply's floor; none when its id is out of range.
    static std::optional<MachineInfo> fromReply(const nlohmann::json& machine);

    std::int64_t machineId;  // also the name of its folder on the content server and in the cache
    int sortOrder;
    double creditTarget;
    int prizeSetQuantity;
    std::string lobbyImage;  // "<machineId>/lobby-hd.png", the tower picture's relative path
    int starCount;
    bool hasStar1;
    bool hasStar2;
    bool hasStar3;
};
