#include "MinigameInfo.h"

#include "ReplyReader.h"

MinigameInfo MinigameInfo::fromReply(const nlohmann::json& minigame) {
    const ReplyReader reply(minigame);
    std::vector<MinigameOption> options;
    for (const auto& option : reply.list("options")) {
        const ReplyReader prize(option);
        options.push_back({prize.textOrNone("type").value_or(""), prize.integer("amount")});
    }
    return MinigameInfo(static_cast<int>(reply.integer("id")), static_cast<int>(reply.integer("type")),
                        static_cast<int>(reply.integer("multiplier")), std::move(options));
}
