#pragma once

#include <memory>

#include "states/TitledState.h"

// Game state of the developer tools: until its screen exists it shows its title.
class CheckMachineState : public TitledState {
public:
    explicit CheckMachineState(Game& game)
        : TitledState(game, "Check Machine Assets", "The machine-asset checker is not built yet.") {}
    static std::shared_ptr<CheckMachineState> create(Game& game) {
        return std::make_shared<CheckMachineState>(game);
    }
};
