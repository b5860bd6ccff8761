#include "WinningBetData.h"

#include "ReplyReading.h"

WinningBetData WinningBetData::fromReply(const nlohmann::json& line) {
    using R = ReplyReading;
    std::vector<int> spots;
    for (const auto& spot : R::list(line, "spots")) {
        spots.push_back(static_cast<int>(R::integer(&spot)));
    }
    WinningBetData data(static_cast<int>(R::integer(line, "line_number")), std::move(spots));
    data.amt = R::integer(line, "amt");
    return data;
}
