#include "states/GameStateTable.h"

#include "states/AdminState.h"
#include "states/CheckMachineState.h"
#include "states/FontTestState.h"
#include "states/LobbyState.h"
#include "states/PlayState.h"

namespace {

std::shared_ptr<IState> buildState(int state, Game& game) {
    switch (state) {
        case Game::PLAY_STATE:
            return PlayState::create(game);
        case Game::LOBBY_STATE:
            return LobbyState::create(game);
        case Game::ADMIN_STATE:
            return AdminState::create(game);
        case Game::ADMIN_CHECK_MACHINE_STATE:
            return CheckMachineState::create(game);
        case Game::FONT_TEST_STATE:
            return FontTestState::create(game);
        default:
            return nullptr;
    }
}

void enterMachine(IState& state, const MachineInfo& machine, std::shared_ptr<engine::DisplayObject> picture) {
    if (auto* play = dynamic_cast<PlayState*>(&state)) {
        play->initWithMachineInfo(machine, std::move(picture));
    }
}

}  // namespace

Game::StateTable GameStateTable::table() {
    return {.build = buildState, .enterMachine = enterMachine};
}
