/*
 * Picks the minigame class for an offer by its type and passes the whole offer on to it.
 */
#include "minigames/MinigameFactory.h"

#include "GameConstants.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/matchGame/MatchGame.h"
#include "minigames/swapGame/SwapGame.h"

std::shared_ptr<Minigame> MinigameFactory::create(const MinigameInfo& minigameInfo) {
    switch (minigameInfo.gameType) {
        case GameConstants::MINIGAME_TYPE_CHEST:
            return ChestGame::create(minigameInfo);
        case GameConstants::MINIGAME_TYPE_MATCH:
            return MatchGame::create(minigameInfo);
        case GameConstants::MINIGAME_BONUS_WHEEL:
            return BonusWheel::create(minigameInfo);
        // MINIGAME_TYPE_SWAP has no case of its own and lands here, as does an unknown type, so no
        // type yields null.
        default:
            return SwapGame::create(minigameInfo);  // the shell game is every other type's game
    }
}
