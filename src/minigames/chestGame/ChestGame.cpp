#include "minigames/chestGame/ChestGame.h"

#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/events/Event.h"
#include "minigames/chestGame/ChestGameDelegate.h"
#include "minigames/chestGame/ChestGameTreasureChest.h"

ChestGame::ChestGame(const MinigameInfo& minigameInfo)
    : Minigame(minigameInfo), delegate_(std::make_shared<ChestGameDelegate>()) {
    // Which chest holds which option is the device's draw, not the server's order.
    std::vector<MinigameOption> options = minigameInfo.options.value_or(std::vector<MinigameOption>{});
    setOptions(GameHelpers::ShuffleArray(options));

    addCommonFrame("Pick One!", kTitleY, kTitleHeight);
    delegate_->chestClicked = [this](ChestGameTreasureChest& chest) { chestClicked(chest); };
    layOutChests();
    if (chests_.empty()) {
        // Nothing to pick would leave the player without a way out: end with nothing won as soon
        // as the host has shown the game (and set its machine id).
        shown_ =
            addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { submitWhenShown(); });
    }
}

std::shared_ptr<ChestGame> ChestGame::create(const MinigameInfo& minigameInfo) {
    return std::make_shared<ChestGame>(minigameInfo);
}

void ChestGame::layOutChests() {
    chestLayer_ = engine::Sprite::create();
    addChild(chestLayer_);
    const engine::Point first{screenWidth() / 2.0f - kFirstLeftOfCentre, kFirstBaseLine};
    const auto& options = *minigameInfo().options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto chest = ChestGameTreasureChest::create(options[i].type, options[i].amount, delegate_);
        const engine::Point place = kChestGrid.place(i, first);
        chest->setPosition(place.x, place.y);
        chestLayer_->addChild(chest);
        chests_.push_back(std::move(chest));
    }
    // A third row (and the middle row's far end) would leave the frame.
    fitInFrame(*chestLayer_, kChestAreaTop, kChestAreaInset);
}

void ChestGame::submitWhenShown() {
    shown_.cancel();
    sendRewardToServer();
}

void ChestGame::chestClicked(ChestGameTreasureChest& chest) {
    if (chosen_ || isDestroyed()) {
        return;
    }
    chosen_ = true;
    chosenChest_ = std::static_pointer_cast<ChestGameTreasureChest>(chest.shared_from_this());
    chest.animateSelectionAndShowReward();
    tallyOption({chest.rewardType(), chest.rewardValue()});
    GameServices::juggler().delayedCall(alive(), kSubmitDelay, [this] { sendRewardToServer(); });
}

void ChestGame::destroy() {
    shown_.cancel();
    for (const auto& chest : chests_) {
        chest->destroy();
    }
    chests_.clear();
    chosenChest_.reset();
    chestLayer_.reset();
    delegate_.reset();
    Minigame::destroy();
}
