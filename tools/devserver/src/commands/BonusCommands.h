#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"
#include "game/MinigameOffers.h"
#include "game/ReplyParts.h"

namespace devserver {

// Credit bonuses, the rating reward, tournament prizes and minigame results.
class BonusCommands {
public:
    explicit BonusCommands(GameContext& context) : context_(context), parts_(context), offers_(context) {}
    void registerWith(CommandTable& table);

private:
    nlohmann::json collectCreditBonus(const Player& player);
    nlohmann::json collectLimitedBonus(const Player& player);
    nlohmann::json collectRateReward(const Player& player);
    nlohmann::json collectTournamentReward(const CommandRequest& request, const Player& player);
    nlohmann::json submitMinigameResults(const CommandRequest& request, const Player& player, bool daily);

    // The offer and tally of a result; a repeated identical submission is answered without paying again.
    MinigameOffer checkedOffer(const CommandRequest& request, const Player& player, bool daily,
                               MinigameTally& tally, bool& alreadyPaid);
    std::int64_t friendsPlaying(const Player& player);
    nlohmann::json dailyFigures(const Player& player);

    GameContext& context_;
    ReplyParts parts_;
    MinigameOffers offers_;
};

}  // namespace devserver
