/*
 * Supplies the two functions through which Game creates a state from its number and passes a
 * machine to it. Neither keeps anything between calls.
 */
#include "states/GameStateTable.h"

#include "UserInfo.h"
#include "engine/runtime/Log.h"
#include "states/AdminState.h"
#include "states/CheckMachineState.h"
#include "states/FontTestState.h"
#include "states/LobbyState.h"
#include "states/PlayState.h"

namespace {

bool isDeveloperState(int state) {
    return state == Game::ADMIN_STATE || state == Game::ADMIN_CHECK_MACHINE_STATE ||
           state == Game::FONT_TEST_STATE;
}

std::shared_ptr<IState> buildState(int state, Game& game) {
    // The lobby's button is not the only way in: the developer screens check for themselves.
    if (isDeveloperState(state) && !UserInfo::getInstance().isDeveloper()) {
        engine::Log::debug("GameStateTable", "state " + std::to_string(state) + " is for developers only");
        // Replacing the number before the switch sends a player who is not a developer to the
        // lobby by the ordinary route, so the caller still gets a usable state.
        state = Game::LOBBY_STATE;
    }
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
            // A number outside the table yields null, not the lobby.
            return nullptr;
    }
}

void enterMachine(IState& state, const MachineInfo& machine, std::shared_ptr<engine::DisplayObject> picture) {
    // Only the play state takes a machine. For another state the cast gives null, and the machine
    // and picture are ignored.
    if (auto* play = dynamic_cast<PlayState*>(&state)) {
        play->initWithMachineInfo(machine, std::move(picture));
    }
}

}  // namespace

Game::StateTable GameStateTable::table() {
    return {.build = buildState, .enterMachine = enterMachine};
}
