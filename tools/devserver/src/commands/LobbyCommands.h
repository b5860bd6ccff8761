#pragma once

#include <optional>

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
    // From now on every daily wheel a lobby offers holds this option on all its slices, so a run
    // knows its prize in advance; the offer already waiting for a player is rewritten too.
    void forceDailyPrize(nlohmann::json option) { dailyPrize_ = std::move(option); }

private:
    nlohmann::json loadLobby(const Player& player);
    nlohmann::json loadLobbyNewPlayer();
    void writeDailyBonus(const Player& player, nlohmann::json& reply);
    void writeLimitedBonus(const Player& player, nlohmann::json& reply);
    void writeBundleSale(const Player& player, nlohmann::json& reply);

    GameContext& context_;
    ReplyParts parts_;
    MinigameOffers offers_;
    std::optional<nlohmann::json> dailyPrize_;
};

}  // namespace devserver
