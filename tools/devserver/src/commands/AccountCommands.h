#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"

namespace devserver {

// Guest and social accounts: creating, finding by social log-in, linking, token refresh.
class AccountCommands {
public:
    explicit AccountCommands(GameContext& context) : context_(context) {}
    void registerWith(CommandTable& table);

private:
    nlohmann::json loadAccountFromSocialId(const CommandRequest& request);
    nlohmann::json linkAccount(const CommandRequest& request, const Player& player);
    nlohmann::json createPlayer(const CommandRequest& request);
    nlohmann::json refreshToken(const Player& player);

    std::string socialIdForToken(const std::string& token);

    GameContext& context_;
};

}  // namespace devserver
