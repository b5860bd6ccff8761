#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"
#include "game/MinigameOffers.h"
#include "game/ReplyParts.h"
#include "game/SpinEvaluator.h"

#include <optional>

namespace devserver {

// Entering a machine, spinning it and refreshing its tournament leaderboard.
class PlayCommands {
public:
    explicit PlayCommands(GameContext& context) : context_(context), parts_(context), offers_(context) {}
    void registerWith(CommandTable& table);

    // Test hook: the next spin of any player stops on this grid instead of a drawn one.
    void forceNextGrid(const SpinGrid& grid) { forcedGrid_ = grid; }

private:
    nlohmann::json loadMachine(const CommandRequest& request, const Player& player);
    nlohmann::json pullHandle(const CommandRequest& request, const Player& player);
    nlohmann::json refreshLeaderboard(const CommandRequest& request, const Player& player);

    const MachineDefinition& playableMachine(const CommandRequest& request, const Player& player);
    Tournament sessionTournament(const Player& player, const MachineDefinition& machine);
    std::optional<int> chooseMinigameType(const std::string& supportedText);

    GameContext& context_;
    ReplyParts parts_;
    MinigameOffers offers_;
    std::optional<SpinGrid> forcedGrid_;
};

}  // namespace devserver
