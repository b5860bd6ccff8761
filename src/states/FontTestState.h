#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "interfaces/IState.h"

namespace engine {
class Button;
}

class Game;

// The font test screen (state 113): a sample in each bitmap font of the game, right-aligned in
// one bordered box and centred in another over a gauge of nested stripes, so a developer sees
// where each font puts its text inside a box. Game owns it as the current state; "Menu" leads
// back to the lobby.
class FontTestState : public engine::Sprite, public IState {
public:
    // The rows top to bottom; "Helvetica" shows twice, first and last but one.
    static constexpr std::array<std::string_view, 8> kFontRows = {
        "CandalShadow", "CandalShadowSmall", "CandalShadowStroke", "CandalShadowStrokeSmall",
        "CandalTiny",   "Helvetica",         "Helvetica_20",       "Helvetica"};
    static constexpr float kGaugeLine = 220.0f;
    static constexpr float kRowSpacing = 25.0f;

    explicit FontTestState(Game& game);
    static std::shared_ptr<FontTestState> create(Game& game) { return std::make_shared<FontTestState>(game); }

    // "TEET", or "n/a" when no bitmap font of that name is registered.
    static std::string sampleFor(std::string_view fontName);

    void update() override {}
    void destroy() override;

private:
    void addGauge(float screenHeight);
    void addMenuButton();
    void addFontRow(int row, std::string_view fontName);
    void addSampleBox(float left, float top, std::string_view fontName, bool centred);

    Game& game_;
    std::shared_ptr<engine::Button> menuButton_;
    engine::Subscription menuTap_;
};
