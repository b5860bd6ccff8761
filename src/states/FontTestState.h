#pragma once

#include <memory>

#include "states/TitledState.h"

// Game state of the developer tools: until its screen exists it shows its title.
class FontTestState : public TitledState {
public:
    explicit FontTestState(Game& game)
        : TitledState(game, "Font Test", "The font test screen is not built yet.") {}
    static std::shared_ptr<FontTestState> create(Game& game) { return std::make_shared<FontTestState>(game); }
};
