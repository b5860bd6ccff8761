/*
 * Decides what happens once a spin has been settled: a won collection piece is shown first, then a
 * newly earned star, then a minigame, and the machine is released for the next spin when none of
 * these is pending. One call of evalMinigameAndSpinPermission picks one step; the piece flight and
 * the objectives dialog receive that same function as their continuation, so the chain can be
 * re-entered for the next step. A played minigame skips this re-entry and goes straight to
 * readyToSpin. The spin road holds both the pending offers and the spin permission, which is
 * withdrawn as a step starts.
 */
#include "SlotMachine/PostSpinChain.h"

#include "SlotMachine/PlayScreenOwner.h"
#include "SlotMachine/SpinButton.h"
#include "SlotMachine/SpinRoad.h"
#include "SlotMachine/WheelManager.h"
#include "engine/animation/BoundCallback.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Log.h"
#include "quests/CollectionPieceFlight.h"
#include "quests/ObjectiveButton.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveReply.h"
#include "quests/ObjectivesDialogHost.h"
#include "quests/ObjectivesOwner.h"

PostSpinChain::PostSpinChain(PlayScreenOwner& state, Widgets widgets, MinigameHandOff::Host minigameHost)
    : state_(state),
      widgets_(std::move(widgets)),
      objectives_(std::make_unique<ObjectivesDialogHost>(widgets_.objectivesOwner, widgets_.dialogLayer,
                                                         widgets_.machineLayer)) {
    const engine::OwnerToken alive = alive_.token();
    const auto chain = engine::boundTo(alive, [this] { evalMinigameAndSpinPermission(); });
    objectives_->continuePostSpinChain = chain;

    CollectionPieceFlight::Hooks pieceHooks;
    // The piece is tested first in the chain, so its info has to be dropped before the chain runs
    // again, or the same piece would be picked once more.
    pieceHooks.dropWinOnlyInfo = engine::boundTo(alive, [this] {
        if (auto* road = state_.spinRoad()) {
            road->clearWinOnlyInfo();
        }
    });
    pieceHooks.runPostSpinChain = chain;
    pieceFlight_ = std::make_unique<CollectionPieceFlight>(state_.objectiveInfo(), *objectives_,
                                                           widgets_.machineLayer, std::move(pieceHooks));

    minigameHost.offerPlayed = engine::boundTo(alive, [this] {
        if (auto* road = state_.spinRoad()) {
            road->clearMinigameInfo();
        }
        // The star flags of a spin that brought a game are not applied: the machine is ready.
        readyToSpin();
    });
    handOff_ = std::make_unique<MinigameHandOff>(widgets_.contentLayer, widgets_.machineLayer,
                                                 std::move(minigameHost));

    if (const auto& owner = widgets_.objectivesOwner) {
        owner->objectiveButtonTouched = engine::boundTo(alive, [this] { objectiveButtonTouched(); });
        owner->dialogQuestsIsClosing = engine::boundTo(alive, [this] { dialogQuestsIsClosing(); });
    }
}

PostSpinChain::~PostSpinChain() = default;

// For example, a spin that brings a piece and a minigame but no star takes two passes: the first
// shows the piece, and the second, with the piece's info cleared, starts the game.
void PostSpinChain::evalMinigameAndSpinPermission() {
    auto* road = state_.spinRoad();
    const auto& info = state_.objectiveInfo();
    if (!road) {
        return;
    }
    if (road->winOnlyInfo()) {
        engine::Log::debug("PostSpinChain", "a collection piece is shown");
        road->setCanSpinMachine(false);
        showPiece(road->winOnlyInfo()->quantity);
    } else if (info && info->anyJustEarnedStar()) {
        engine::Log::debug("PostSpinChain", "a new star is shown");
        road->setCanSpinMachine(false);
        showStar();
    } else if (road->minigameInfo()) {
        engine::Log::debug("PostSpinChain", "a minigame of type " +
                                                std::to_string(road->minigameInfo()->gameType) + " starts");
        road->setCanSpinMachine(false);
        startMinigame();
    } else {
        applyServerStars();
        readyToSpin();
    }
}

void PostSpinChain::showPiece(int quantity) {
    const auto wheels = widgets_.wheels.lock();
    // If the reels are already gone, the flight still starts, with null in place of the
    // highlighted symbol.
    pieceFlight_->start(wheels ? wheels->highlightWinOnly() : nullptr, quantity);
}

void PostSpinChain::showStar() {
    objectives_->showObjectives(true, kStarDialogDelay);
}

// Call only with a road that holds an offer, as the branch above has checked; both are
// dereferenced here without a test.
void PostSpinChain::startMinigame() {
    if (const auto wheels = widgets_.wheels.lock()) {
        wheels->highlightMinigame();
    }
    // Copied: the hand-off may forget the offer before it returns (a type without a game).
    const MinigameInfo offer = *state_.spinRoad()->minigameInfo();
    handOff_->minigameStart(offer, state_.machineId());
}

// Without reply data from the last spin the flags stay as they are, but the stars are still
// redrawn.
void PostSpinChain::applyServerStars() {
    const auto stars = widgets_.stars.lock();
    const auto& info = state_.objectiveInfo();
    if (!stars || !info) {
        return;
    }
    if (const auto* road = state_.spinRoad(); road && !road->lastSpinObjectiveData().is_null()) {
        ObjectiveReply::applyServerStars(*info, road->lastSpinObjectiveData());
    }
    stars->updateStars();
}

void PostSpinChain::readyToSpin() {
    auto* road = state_.spinRoad();
    if (!road) {
        return;
    }
    // Permission comes before the automatic pull, so that the pull meets a machine already allowed
    // to spin.
    road->setCanSpinMachine(true);
    // The road checks the balance against the total bet first: an auto spin the credits cannot
    // cover stops auto spin and opens the store instead.
    if (autoSpinEnabled()) {
        road->pullHandle();
    }
}

bool PostSpinChain::autoSpinEnabled() const {
    const auto button = widgets_.spinButton.lock();
    return button && button->autoSpinEnabled();
}

void PostSpinChain::objectiveButtonTouched() {
    objectives_->showObjectives();
}

void PostSpinChain::dialogQuestsIsClosing() {
    const ObjectiveInfo::MoveOn moveOn = objectives_->dialogQuestsIsClosing();
    if (moveOn != ObjectiveInfo::MoveOn::None) {
        // The cast relies on the enum's values matching the dialog types: 1 for a full floor, 2
        // for a mastered machine.
        state_.showMoveOnDialog(static_cast<int>(moveOn));
    }
}

void PostSpinChain::destroy() {
    // Invalidated first, so that nothing the teardown below sets off can re-enter the chain
    // through a bound callback.
    alive_.invalidate();
    pieceFlight_->destroy();
    objectives_->destroy();
    handOff_->destroy();
    if (const auto& owner = widgets_.objectivesOwner) {
        owner->objectiveButtonTouched = nullptr;
        owner->dialogQuestsIsClosing = nullptr;
    }
}
