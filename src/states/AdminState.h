#pragma once

#include <memory>

#include "states/TitledState.h"

// Game state of the developer tools: until its screen exists it shows its title.
class AdminState : public TitledState {
public:
    explicit AdminState(Game& game)
        : TitledState(game, "Developer Menu", "The developer menu is not built yet.") {}
    static std::shared_ptr<AdminState> create(Game& game) { return std::make_shared<AdminState>(game); }
};
