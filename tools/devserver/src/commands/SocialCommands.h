#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"

namespace devserver {

// Gifts between friends: claiming one (once), reporting sent requests, friends to leave out.
class SocialCommands {
public:
    explicit SocialCommands(GameContext& context) : context_(context) {}
    void registerWith(CommandTable& table);

private:
    nlohmann::json acceptGift(const CommandRequest& request, const Player& player);
    nlohmann::json requestSent(const CommandRequest& request, const Player& player);
    nlohmann::json excludeIds(const Player& player);

    GameContext& context_;
};

}  // namespace devserver
