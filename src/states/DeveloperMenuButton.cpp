/*
 * Makes the uniformly styled buttons of the developer screens and works out where each one sits in
 * a column.
 */
#include "states/DeveloperMenuButton.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/controls/Button.h"

std::shared_ptr<engine::Button> DeveloperMenuButton::create(const std::string& caption) {
    auto button = engine::Button::create(Assets::GetTexture("button_blank"), caption);
    button->setFontName(std::string(GameConstants::FONT_HELVETICA));
    button->setFontColor(GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*button);
    button->setScale(kScale);
    return button;
}

// For a button with height() 30, place 1 gives 34 and place 2 gives 68.
float DeveloperMenuButton::middleOfPlace(const engine::Button& button, int place) {
    return static_cast<float>(place) * (button.height() + kGap);
}
