#include "MinigameInfo.h"

#include "ReplyReading.h"

MinigameInfo MinigameInfo::fromReply(const nlohmann::json& minigame) {
    using R = ReplyReading;
    std::vector<MinigameOption> options;
    for (const auto& option : R::list(minigame, "options")) {
        options.push_back({R::textOrNone(option, "type").value_or(""), R::integer(option, "amount")});
    }
    return MinigameInfo(static_cast<int>(R::integer(minigame, "id")),
                        static_cast<int>(R::integer(minigame, "type")),
                        static_cast<int>(R::integer(minigame, "multiplier")), std::move(options));
}
