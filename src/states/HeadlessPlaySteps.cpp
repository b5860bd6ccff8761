/*
 * Inspects the running game and tells a scripted player where a tap would work at this moment,
 * without tapping or changing anything itself. Each query starts from the current state, narrows
 * it to the play state or the lobby, and gives an empty answer when the wanted thing is absent or
 * not ready. For a minigame piece the path runs from the play screen through its post-spin chain
 * to the minigame, then to the display object and the middle of its bounds. tapTargetGone() tells
 * a piece that needs no more taps from one that is merely not ready yet.
 */
#include "states/HeadlessPlaySteps.h"

#include <algorithm>

#include "CloudCurtain.h"
#include "Game.h"
#include "Lobby/LobbyHeadsUp.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/PlayScreen.h"
#include "SlotMachine/PostSpinChain.h"
#include "Tower/MapState.h"
#include "dialogs/DialogConnectionError.h"
#include "dialogs/DialogLevelUp.h"
#include "engine/controls/Button.h"
#include "engine/display/Stage.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/DialogMinigameEnded.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/chestGame/ChestGameTreasureChest.h"
#include "minigames/matchGame/MatchGame.h"
#include "minigames/matchGame/MatchGameCard.h"
#include "minigames/swapGame/SwapGame.h"
#include "minigames/swapGame/SwapGameItem.h"
#include "quests/DialogQuests.h"
#include "quests/ObjectivesDialogHost.h"
#include "states/LobbyState.h"
#include "states/PlayState.h"
#include "widgets/IncrementingTextField.h"

namespace {

const PlayState* playStateOf(const Game& game) {
    // A missing current state and a state of another kind both come out as null, so callers need
    // one check.
    return dynamic_cast<const PlayState*>(game.currentState());
}

// A curtain that is not wholly open takes the taps.
bool curtainIsOpen(const Game& game) {
    const CloudCurtain* curtain = game.curtain();
    // No curtain at all counts as open; otherwise one visible cloud is enough to close it.
    return !curtain || (!curtain->leftCloud()->visible() && !curtain->rightCloud()->visible());
}

std::optional<engine::Point> centreOf(const engine::DisplayObject* object) {
    // Accepts null so that callers can pass on the result of a target lookup directly. An object
    // that is not on the stage has no point to tap either.
    if (object == nullptr || object->stage() == nullptr) {
        return std::nullopt;
    }
    // The middle is used, so bounds that start at x = 100 and are 40 wide give 120.
    const engine::Rectangle bounds = object->getBounds(nullptr);
    return engine::Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

// The newest dialog of that kind the game shows over itself.
template <class T>
const T* shownOnGame(const Minigame& game) {
    // Runs from the last child to the first, since later children lie on top. With no children it
    // starts at -1 and the loop is skipped.
    for (int i = game.numChildren() - 1; i >= 0; --i) {
        if (const auto* found = dynamic_cast<const T*>(game.childAt(i).get())) {
            return found;
        }
    }
    return nullptr;
}

// A card that takes a turn now: face down, unmatched, the game unlocked.
const engine::DisplayObject* cardTarget(const MatchGame& game, int card) {
    // Cards are counted from 1, and callers must keep to that. In a game of 12 cards, 12 is the
    // last one accepted and reads index 11.
    if (game.hasEnded() || game.gameLocked() || card > static_cast<int>(game.cards().size())) {
        return nullptr;
    }
    const auto& picked = game.cards()[static_cast<std::size_t>(card - 1)];
    return picked->isFaceHidden() && !picked->isMatched() ? picked->cardBack().get() : nullptr;
}

// A card matched earlier takes no turn again: a script that goes round the cards once more skips it.
bool isMatchedCard(const MatchGame& game, int card) {
    // The range is checked first, so a number past the last card is simply not matched and never
    // used as an index.
    return card <= static_cast<int>(game.cards().size()) &&
           game.cards()[static_cast<std::size_t>(card - 1)]->isMatched();
}

// A shell that takes a pick now: still in play while the shells take taps.
const engine::DisplayObject* shellTarget(const SwapGame& game, int shell) {
    if (!game.canInteract() || game.isGameOver() || shell > static_cast<int>(game.shells().size())) {
        return nullptr;
    }
    const auto& picked = game.shells()[static_cast<std::size_t>(shell - 1)];
    // shells() fixes which number means which shell, while pool() tells which ones are still in
    // play. A shell that has left the pool keeps its number but gives no target.
    const bool inPlay = std::ranges::find(game.pool(), picked) != game.pool().end();
    return inPlay ? picked->shellButton().get() : nullptr;
}

const engine::DisplayObject* playPieceTarget(const Minigame& game, const TapTarget& target) {
    // At most one piece lookup fits the game on show. A target meant for another kind of minigame
    // finds a null cast here and gives no target.
    const auto* match = dynamic_cast<const MatchGame*>(&game);
    const auto* shells = dynamic_cast<const SwapGame*>(&game);
    const auto* wheel = dynamic_cast<const BonusWheel*>(&game);
    switch (target.kind) {
        case TapTarget::Kind::Card:
            // The chest field carries the piece number for cards and shells too.
            return match ? cardTarget(*match, target.chest) : nullptr;
        case TapTarget::Kind::Shell:
            return shells ? shellTarget(*shells, target.chest) : nullptr;
        case TapTarget::Kind::ShellStart:
            return shells && shells->startButton() && shells->startButton()->touchable()
                       ? shells->startButton().get()
                       : nullptr;
        case TapTarget::Kind::WheelSpin:
            // The wheel is offered for one spin; once it has spun there is no target.
            return wheel && !wheel->hasSpun() ? wheel->spinButton().get() : nullptr;
        default:
            return nullptr;
    }
}

const engine::DisplayObject* minigameTarget(const Minigame& game, const TapTarget& target) {
    // The results dialog is looked up first because it affects nearly every answer: it is the
    // target for ResultsClose, and while it is shown no card, shell, wheel or chest is offered.
    // Retry does not depend on it.
    const auto* results = shownOnGame<DialogMinigameEnded>(game);
    if (target.kind == TapTarget::Kind::ResultsClose) {
        return results != nullptr ? results->closeButton().get() : nullptr;
    }
    if (target.kind == TapTarget::Kind::Retry) {
        const auto* failed = shownOnGame<DialogConnectionError>(game);
        return failed != nullptr && !failed->isClosing() ? failed->button().get() : nullptr;
    }
    if (target.kind != TapTarget::Kind::Chest) {
        return results != nullptr ? nullptr : playPieceTarget(game, target);
    }
    const auto* chests = dynamic_cast<const ChestGame*>(&game);
    if (target.kind != TapTarget::Kind::Chest || chests == nullptr || results != nullptr ||
        chests->hasChosen() || target.chest > static_cast<int>(chests->chests().size())) {
        return nullptr;
    }
    // Chests are counted from 1, so chest 3 is index 2.
    return chests->chests()[static_cast<std::size_t>(target.chest - 1)].get();
}

// The bar of the machine being played, or of the lobby.
const BalanceManager* shownBar(const Game& game) {
    if (const PlayState* play = playStateOf(game)) {
        // A play state that is not laid out gives null straight away, before its screen is
        // touched.
        return play->isLaidOut() ? play->screen()->balanceManager() : nullptr;
    }
    const auto* lobby = dynamic_cast<const LobbyState*>(game.currentState());
    return lobby && lobby->headsUp() ? lobby->headsUp()->balanceManager().get() : nullptr;
}

}  // namespace

std::optional<engine::Point> HeadlessPlaySteps::tapTargetPoint(const Game& game, const TapTarget& target) {
    const PlayState* play = playStateOf(game);
    // The layout check has to come before screen() and its post-spin chain are dereferenced below.
    if (play == nullptr || !play->isLaidOut()) {
        return std::nullopt;
    }
    const PlayScreen& screen = *play->screen();
    const PostSpinChain& chain = *screen.postSpinChain();
    switch (target.kind) {
        case TapTarget::Kind::Home:
            // Only an idle machine is left by it.
            return play->canSpinMachine() && !screen.isAnyWheelSpinning()
                       ? centreOf(screen.homeButton().get())
                       : std::nullopt;
        case TapTarget::Kind::ObjectivesClose: {
            const auto& dialog = chain.objectives().dialog();
            return dialog ? centreOf(dialog->closeButton().get()) : std::nullopt;
        }
        case TapTarget::Kind::LevelUpClose: {
            // A dialog already closing is passed over, so a script does not tap its button a
            // second time.
            const auto dialog = screen.levelUpDialog();
            return dialog && !dialog->isClosing() ? centreOf(dialog->closeButton().get()) : std::nullopt;
        }
        // These kinds all live inside the minigame, so they share one lookup; without a running
        // minigame there is nothing to tap.
        case TapTarget::Kind::ResultsClose:
        case TapTarget::Kind::Retry:
        case TapTarget::Kind::Chest:
        case TapTarget::Kind::Card:
        case TapTarget::Kind::Shell:
        case TapTarget::Kind::ShellStart:
        case TapTarget::Kind::WheelSpin: {
            const auto& minigame = chain.handOff().minigame();
            return minigame ? centreOf(minigameTarget(*minigame, target)) : std::nullopt;
        }
    }
    return std::nullopt;
}

// True means the script can skip this tap; false also covers the cases where nothing can be told,
// such as no minigame on show. Only cards and shells can be skipped. A matched card is gone while
// its game goes on, but a shell is reported gone only when the whole shell game is over.
bool HeadlessPlaySteps::tapTargetGone(const Game& game, const TapTarget& target) {
    if (target.kind != TapTarget::Kind::Card && target.kind != TapTarget::Kind::Shell) {
        return false;
    }
    const PlayState* play = playStateOf(game);
    if (play == nullptr || !play->isLaidOut()) {
        return false;
    }
    const auto& minigame = play->screen()->postSpinChain()->handOff().minigame();
    if (!minigame) {
        return false;
    }
    const auto* match = dynamic_cast<const MatchGame*>(minigame.get());
    const auto* shells = dynamic_cast<const SwapGame*>(minigame.get());
    return (match && (match->hasEnded() || isMatchedCard(*match, target.chest))) ||
           (shells && shells->isGameOver());
}

std::optional<engine::Point> HeadlessPlaySteps::spinTapPoint(const Game& game) {
    if (!curtainIsOpen(game)) {
        return std::nullopt;
    }
    const PlayState* play = playStateOf(game);
    // The checks run left to right, so the screen is asked about its wheels only once it is known
    // to be laid out. A machine on its way back to the lobby is refused even if it could spin.
    if (play == nullptr || !play->isLaidOut() || !play->canSpinMachine() || play->isReturningToLobby() ||
        play->screen()->isAnyWheelSpinning()) {
        return std::nullopt;
    }
    return play->screen()->spinButtonPoint();
}

std::optional<engine::Point> HeadlessPlaySteps::builderButtonTapPoint(const Game& game) {
    const auto* lobby = dynamic_cast<const LobbyState*>(game.currentState());
    if (lobby == nullptr || !curtainIsOpen(game)) {
        return std::nullopt;
    }
    return lobby->builderButtonCentreOnScreen();
}

// Has three outcomes: an empty spot when the lobby cannot take the tap or gives no point for the
// machine, covered when something else would receive it, and otherwise the point.
HeadlessPlaySteps::MachineSpot HeadlessPlaySteps::machineSpot(const Game& game, std::int64_t machineId) {
    const auto* lobby = dynamic_cast<const LobbyState*>(game.currentState());
    if (lobby == nullptr || !lobby->takesTouches() || !lobby->towerMap() || game.stage() == nullptr) {
        return {};
    }
    const auto point = lobby->machineCentreOnScreen(machineId);
    if (!point) {
        return {};
    }
    const auto hit = game.stage()->hitTest(*point);
    // The hit test finds the object that would really get the touch. If that is not inside the
    // tower map, another object lies over the machine; a hit on nothing is treated the same way.
    if (!hit || !lobby->towerMap()->isAncestorOf(hit.get())) {
        return {.point = std::nullopt, .covered = true};
    }
    return {.point = point, .covered = false};
}

// Gives the balance only when the bar has come to rest, so a script does not read a number halfway
// through a count.
std::optional<std::int64_t> HeadlessPlaySteps::settledBalance(const Game& game) {
    const BalanceManager* shownOn = shownBar(game);
    if (shownOn == nullptr) {
        return std::nullopt;
    }
    const BalanceManager& bar = *shownOn;
    const std::int64_t shown = bar.balanceLabel()->currentValue;
    // All the figures must agree and no coins may be in flight. With 900 shown while the bar's
    // credit balance is 1000, the label is still behind and the answer is empty. Once the label,
    // the credit balance and the adjusted user balance all read 1000, with no simulated deduction,
    // the answer is 1000.
    if (bar.coinFlyIn().coinCount() > 0 || bar.deductionSimulated() || shown != bar.creditBalance() ||
        bar.creditBalance() != bar.getUserInfoCreditBalanceAdjForDeduction()) {
        return std::nullopt;
    }
    return shown;
}
