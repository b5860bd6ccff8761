#include "Leaderboard/LeaderboardManager.h"

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"

void LeaderboardManager::setStyle() {
    if (styled_) {
        return;
    }
    styled_ = true;
    // Placed by the middle of its top edge, as the panel is.
    setPivot(kWidth / 2, 0);
    addChild(GameDisplayHelpers::drawRectangle(SlotMachineSingleton::getInstance().machineColors()[0],
                                               static_cast<int>(kWidth), static_cast<int>(kHeight)));
    auto title = engine::TextField::create(kWidth, 30, "Tourney",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW), 18, 0xFFFFFF);
    title->setY(40);  // below the stars button, which overlaps the panel's top
    addChild(title);
}

void LeaderboardManager::processNewDataWith(std::int64_t winAmount, std::int64_t) {
    lastWinAmount = winAmount;
    processNewData();
}

void LeaderboardManager::destroy() {
    timerRunning_ = false;
    entriesForUpdate.clear();
    engine::Sprite::destroy();
}
