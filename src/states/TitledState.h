#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "interfaces/IState.h"

namespace engine {
class TextField;
}

class Game;

// A state whose screen is a title and a line of text over a plain backdrop: what the screens that
// are still to come show meanwhile, so every state number leads somewhere visible.
class TitledState : public engine::Sprite, public IState {
public:
    TitledState(Game& game, std::string title, std::string text);

    void update() override {}
    void destroy() override;

protected:
    Game& game() const { return game_; }
    void setText(const std::string& text);

private:
    Game& game_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> text_;
};
