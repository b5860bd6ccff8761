/*
 * Maps a preview name to a ready-made screen, filled from one fixed list of sample options or, for
 * the results, from a fixed tally. Every offer starts as a chest offer, and the branches for other
 * games overwrite its type.
 */
#include "minigames/MinigamePreview.h"

#include <vector>

#include "GameConstants.h"
#include "MinigameInfo.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/DialogMinigameEnded.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/matchGame/MatchGame.h"
#include "minigames/swapGame/SwapGame.h"

namespace {

constexpr int kPreviewMultiplier = 3;

// Takes the first optionCount entries of the sample, so the count must lie between 0 and 7; a
// larger one would read past its end.
MinigameInfo sampleOffer(int optionCount) {
    const std::vector<MinigameOption> sample = {
        {"CREDITS", 1500}, {"MULTIPLIER_X2", 2}, {"CREDITS", 250},    {"MULTIPLIER_X3", 5},
        {"CREDITS", 0},    {"CREDITS", 12000},   {"MULTIPLIER_X5", 1}};
    return MinigameInfo(1, GameConstants::MINIGAME_TYPE_CHEST, kPreviewMultiplier,
                        std::vector<MinigameOption>(sample.begin(), sample.begin() + optionCount));
}

}  // namespace

std::shared_ptr<engine::DisplayObject> MinigamePreview::create(const std::string& name) {
    if (name == "chest-game") {
        return ChestGame::create(sampleOffer(5));
    }
    if (name == "chest-game-7") {
        return ChestGame::create(sampleOffer(7));
    }
    if (name == "match-game") {
        MinigameInfo offer = sampleOffer(5);
        offer.gameType = GameConstants::MINIGAME_TYPE_MATCH;
        return MatchGame::create(offer);
    }
    if (name == "shell-game") {
        MinigameInfo offer = sampleOffer(5);
        offer.gameType = GameConstants::MINIGAME_TYPE_SWAP;
        return SwapGame::create(offer);
    }
    if (name == "bonus-wheel") {
        MinigameInfo offer = sampleOffer(7);
        offer.gameType = GameConstants::MINIGAME_BONUS_WHEEL;
        // Extends a copy, since a vector must not be given its own range to insert. The seven
        // samples plus the first five again make twelve slices.
        auto twelve = *offer.options;
        twelve.insert(twelve.end(), offer.options->begin(), offer.options->begin() + 5);
        offer.options = twelve;
        return BonusWheel::create(offer);
    }
    if (name == "minigame-results") {
        MinigameRewards won;
        // Unmultiplied counts: at multiplier 3 the dialog shows 300 credits and x6.
        won.credits = 100;
        won.multiplierX2 = 2;
        return DialogMinigameEnded::create(won, kPreviewMultiplier);
    }
    return nullptr;
}
