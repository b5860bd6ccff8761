#include "states/LobbyState.h"

#include <chrono>
#include <sstream>

#include "Database.h"
#include "Game.h"
#include "GameHelpers.h"
#include "UserInfo.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogOutOfDate.h"
#include "engine/animation/BoundCallback.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"

namespace {

std::string describe(const LobbyResult& lobby) {
    std::ostringstream text;
    const UserInfo& user = UserInfo::getInstance();
    text << "Credits: " << GameHelpers::AddCommas(user.creditBalance) << "    Stars: " << user.starCount
         << "\n";
    for (const FloorInfo& floor : lobby.floors) {
        text << "Floor " << floor.floorNumber() << (floor.isLocked() ? " (locked, " : " (")
             << floor.starsRequiredToUnlock() << " stars):";
        if (floor.machines()) {
            for (const MachineInfo& machine : *floor.machines()) {
                text << " #" << machine.machineId << " " << machine.starCount << "*";
            }
        }
        text << "\n";
    }
    return text.str();
}

}  // namespace

LobbyState::LobbyState(Game& game) : TitledState(game, "Lobby", "") {
    addedToStage_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        addedToStage_.cancel();
        initialLoad();
    });
}

void LobbyState::initialLoad() {
    if (!dialogLoading_) {
        dialogLoading_ = DialogLoading::create(false);
    }
    game().moveCloudsIn(0, 0);
    game().setLogoVisibility(true);
    game().addItemToModalLayer(dialogLoading_);

    const engine::OwnerToken owner = weak_from_this();
    auto onComplete = [this](LobbyResult lobby) { onLoadLobbyComplete(lobby); };
    auto onError = [this](const DatabaseError& error) { onLoadLobbyError(error); };
    if (UserInfo::getInstance().hasPlayerId()) {
        Database::loadLobby(owner, {}, onComplete, onError);
    } else {
        Database::loadLobbyFirstTimePlayer(owner, {}, onComplete, onError);
    }
}

void LobbyState::onLoadLobbyComplete(const LobbyResult& lobby) {
    // The wall time lets the start-up benchmark tell the lobby from the process exit.
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    engine::Log::debug("LobbyState", "lobby loaded: " + std::to_string(lobby.floors.size()) +
                                         " floors, at wall time " + std::to_string(wallMs) + " ms");
    removeLoadingDialog();
    setText(describe(lobby));
    game().moveCloudsOut(0.25, 0.75);
}

void LobbyState::onLoadLobbyError(const DatabaseError& error) {
    engine::Log::debug("LobbyState", "lobby load failed with code " + std::to_string(error.errorID));
    auto dialog = DialogError::create(error.errorID);
    dialog->completionBlock = engine::boundTo(weak_from_this(), [this, code = error.errorID] {
        if (DialogError::retryCanSucceed(code)) {
            initialLoad();
        } else {
            showOutOfDate();
        }
    });
    game().addItemToModalLayer(dialog);
}

// Asking again would meet the same refusal: the player learns why and can only leave.
void LobbyState::showOutOfDate() {
    engine::Log::debug("LobbyState", "this version of the game is no longer served");
    removeLoadingDialog();
    game().addItemToModalLayer(
        DialogOutOfDate::create(engine::boundTo(weak_from_this(), [this] { game().quit(); })));
}

void LobbyState::removeLoadingDialog() {
    if (dialogLoading_) {
        dialogLoading_->removeFromParent(true);
        dialogLoading_->destroy();
        dialogLoading_.reset();
    }
}

void LobbyState::destroy() {
    addedToStage_.cancel();
    removeLoadingDialog();
    TitledState::destroy();
}
