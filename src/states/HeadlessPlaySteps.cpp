#include "states/HeadlessPlaySteps.h"

#include "CloudCurtain.h"
#include "Game.h"
#include "Lobby/LobbyHeadsUp.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/PlayScreen.h"
#include "states/LobbyState.h"
#include "states/PlayState.h"
#include "widgets/IncrementingTextField.h"

namespace {

const PlayState* playStateOf(const Game& game) {
    return dynamic_cast<const PlayState*>(game.currentState());
}

// The bar of the machine being played, or of the lobby.
const BalanceManager* shownBar(const Game& game) {
    if (const PlayState* play = playStateOf(game)) {
        return play->isLaidOut() ? play->screen()->balanceManager() : nullptr;
    }
    const auto* lobby = dynamic_cast<const LobbyState*>(game.currentState());
    return lobby && lobby->headsUp() ? lobby->headsUp()->balanceManager().get() : nullptr;
}

}  // namespace

std::optional<engine::Point> HeadlessPlaySteps::spinTapPoint(const Game& game) {
    // A curtain that is not wholly open takes the taps.
    if (const CloudCurtain* curtain = game.curtain();
        curtain && (curtain->leftCloud()->visible() || curtain->rightCloud()->visible())) {
        return std::nullopt;
    }
    const PlayState* play = playStateOf(game);
    if (play == nullptr || !play->isLaidOut() || !play->canSpinMachine() || play->isReturningToLobby() ||
        play->screen()->isAnyWheelSpinning()) {
        return std::nullopt;
    }
    return play->screen()->spinButtonPoint();
}

std::optional<std::int64_t> HeadlessPlaySteps::settledBalance(const Game& game) {
    const BalanceManager* shownOn = shownBar(game);
    if (shownOn == nullptr) {
        return std::nullopt;
    }
    const BalanceManager& bar = *shownOn;
    const std::int64_t shown = bar.balanceLabel()->currentValue;
    if (bar.coinFlyIn().coinCount() > 0 || bar.deductionSimulated() || shown != bar.creditBalance() ||
        bar.creditBalance() != bar.getUserInfoCreditBalanceAdjForDeduction()) {
        return std::nullopt;
    }
    return shown;
}
