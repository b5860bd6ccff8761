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

    // Test hooks for the next spin of any player, each used once: it stops on this grid instead
    // of a drawn one; it earns this much more experience than its bet (a level-up on demand); the
    // machine counts this much more won toward its credit star (a star on demand).
    struct NextSpin {
        std::optional<SpinGrid> grid;
        std::int64_t extraExperience = 0;
        std::int64_t extraCreditsWon = 0;
        // The type of the minigame the spin offers when its symbol lands on the middle row, in
        // place of a type drawn from those the client supports; any number, known or not.
        std::optional<int> minigameType;
    };
    void forceNextSpin(const NextSpin& next) { nextSpin_ = next; }
    // Off, a spin offers a minigame only when the next spin's type was named.
    void offerMinigames(bool offered) { minigamesOffered_ = offered; }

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
    NextSpin nextSpin_;
    bool minigamesOffered_ = true;
};

}  // namespace devserver
