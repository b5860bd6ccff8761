/*
 * Builds a placeholder screen from three layers, added back to front: a full-screen backdrop, a
 * title strip and a text block. The constructor creates every child once from the current screen
 * size, and later text changes reuse the same text field.
 */
#include "states/TitledState.h"

#include "Game.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::uint32_t kBackdropColor = 0x1E2F4A;
constexpr float kMargin = 20.0f;

}  // namespace

TitledState::TitledState(Game& game, std::string title, std::string text) : game_(game) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const float width = screen.width;
    const float height = screen.height;
    addChild(engine::Quad::create(width, height, kBackdropColor));

    title_ = engine::TextField::create(width - 2 * kMargin, 40, std::move(title),
                                       std::string(GameConstants::FONT_CANDAL_SHADOW), 28,
                                       GameConstants::COLOR_PLATINUM);
    title_->setAutoScale(true);
    title_->setPosition(kMargin, kMargin);
    addChild(title_);

    // The title fills y 20 to 60, so the text starts at 70. Its height of screen minus 100 leaves
    // 30 units free below: on a screen 320 high it spans 70 to 290.
    text_ = engine::TextField::create(width - 2 * kMargin, height - 100, std::move(text),
                                      std::string(GameConstants::FONT_HELVETICA), 12,
                                      GameConstants::COLOR_PLATINUM);
    text_->setAutoScale(true);
    text_->setHorizontalAlign(engine::HorizontalAlign::Left);
    text_->setVerticalAlign(engine::VerticalAlign::Top);
    text_->setPosition(kMargin, 70);
    addChild(text_);
}

// Replaces only the string; the field keeps its box, font and alignment.
void TitledState::setText(const std::string& text) {
    text_->setText(text);
}

void TitledState::destroy() {
    engine::Sprite::destroy();
}
