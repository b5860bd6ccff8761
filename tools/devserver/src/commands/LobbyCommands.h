#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"
#include "game/MinigameOffers.h"
#include "game/ReplyParts.h"

namespace devserver {

// The lobby of a known player and of a player who has no account yet.
class LobbyCommands {
public:
    explicit LobbyCommands(GameContext& context) : context_(context), parts_(context), offers_(context) {}
    void registerWith(CommandTable& table);

private:
    nlohmann::json loadLobby(const Player& player);
    nlohmann::json loadLobbyNewPlayer();
    void writeDailyBonus(const Player& player, nlohmann::json& reply);
    void writeLimitedBonus(const Player& player, nlohmann::json& reply);
    void writeBundleSale(const Player& player, nlohmann::json& reply);

    GameContext& context_;
    ReplyParts parts_;
    MinigameOffers offers_;
};

}  // namespace devserver
