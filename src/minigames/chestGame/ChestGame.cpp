#include "minigames/chestGame/ChestGame.h"

#include <algorithm>

#include "GameDisplayHelpers.h"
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
    const float left = screenWidth() / 2.0f - kFirstLeftOfCentre;
    const auto& options = *minigameInfo().options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto row = static_cast<float>(i / kChestsPerRow);
        const auto column = static_cast<float>(i % kChestsPerRow);
        auto chest = ChestGameTreasureChest::create(options[i].type, options[i].amount, delegate_);
        chest->setPosition(left + kColumnSpacing * column + kRowShift * row,
                           kFirstBaseLine + kRowSpacing * row);
        chestLayer_->addChild(chest);
        chests_.push_back(std::move(chest));
    }
    fitChestsInFrame();
}

void ChestGame::fitChestsInFrame() {
    if (chests_.empty()) {
        return;
    }
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    const float frameLeft = centre.x - kFrameWidth / 2.0f;
    const float areaBottom = centre.y + kFrameHeight / 2.0f - kChestAreaInset;
    const engine::Rectangle used = chestLayer_->getBounds(chestLayer_.get());
    const bool fits = used.y >= kChestAreaTop && used.y + used.height <= areaBottom && used.x >= frameLeft &&
                      used.x + used.width <= frameLeft + kFrameWidth;
    if (fits) {
        return;  // up to two rows stand where they always have
    }
    // A third row would stand below the screen (and its middle row past the frame's right edge):
    // the chests shrink together into the frame.
    const float areaWidth = kFrameWidth - 2.0f * kChestAreaInset;
    const float areaHeight = areaBottom - kChestAreaTop;
    const float scale = std::min({1.0f, areaWidth / used.width, areaHeight / used.height});
    chestLayer_->setPivot(used.x + used.width / 2.0f, used.y + used.height / 2.0f);
    chestLayer_->setScale(scale);
    chestLayer_->setPosition(centre.x, kChestAreaTop + areaHeight / 2.0f);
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
