/*
 * Turns one JSON element of a spin reply into a WinningBetData, converting its spots to int in the
 * order listed.
 */
#include "WinningBetData.h"

#include "ReplyReader.h"

WinningBetData WinningBetData::fromReply(const nlohmann::json& line) {
    const ReplyReader reply(line);
    std::vector<int> spots;
    for (const auto& spot : reply.list("spots")) {
        spots.push_back(ReplyReader::integerOf<int>(&spot));
    }
    WinningBetData data(reply.integer<int>("line_number"), std::move(spots));
    data.amt = reply.integer("amt");
    return data;
}
