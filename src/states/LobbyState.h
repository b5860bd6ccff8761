#pragma once

#include <memory>

#include "engine/events/Subscription.h"
#include "states/TitledState.h"

class DialogLoading;
struct DatabaseError;
struct LobbyResult;

// Game state 1. It loads the lobby from the game server behind the closed curtain ("LOAD_LOBBY"
// with a stored player id, "LOAD_LOBBY_NEW_PLAYER" without) and, until the tower exists, lists
// the floors and machines of the reply. A failed load shows the error and tries again from its
// button; a game too old for the server (1013) ends on the out-of-date message with a way to quit.
class LobbyState : public TitledState {
public:
    explicit LobbyState(Game& game);
    static std::shared_ptr<LobbyState> create(Game& game) { return std::make_shared<LobbyState>(game); }

    void destroy() override;

private:
    void initialLoad();
    void onLoadLobbyComplete(const LobbyResult& lobby);
    void onLoadLobbyError(const DatabaseError& error);
    void showOutOfDate();
    void removeLoadingDialog();

    std::shared_ptr<DialogLoading> dialogLoading_;
    engine::Subscription addedToStage_;
};
