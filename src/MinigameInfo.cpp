/*
 * Turns a reply's minigame object into a MinigameInfo, stopping before the options are read when
 * the id can't be used.
 */
#include "MinigameInfo.h"

#include "ReplyReader.h"

std::optional<MinigameInfo> MinigameInfo::fromReply(const nlohmann::json& minigame) {
    const ReplyReader reply(minigame);
    const auto id = reply.idOrSkip("id", "minigame");
    if (!id) {
        return std::nullopt;
    }
    std::vector<MinigameOption> options;
    for (const auto& option : reply.list("options")) {
        const ReplyReader prize(option);
        // An option without a type is kept with empty text rather than dropped.
        options.push_back({prize.textOrNone("type").value_or(""), prize.integer("amount")});
    }
    return MinigameInfo(*id, reply.integer<int>("type"), reply.integer<int>("multiplier"),
                        std::move(options));
}
