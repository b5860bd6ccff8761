#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Sprite;
}
class ISlotMachine;
class ItemData;
class ObjectiveInfo;
class SpinRoad;

// What the machine's screen needs of the play state that owns it: the visit's data, its spin
// road, the taps it hands on, and the state's own layer for the dialogs that sit above the machine.
class PlayScreenOwner {
public:
    virtual ~PlayScreenOwner() = default;

    virtual engine::Sprite& stateLayer() = 0;
    virtual SpinRoad* spinRoad() const = 0;
    virtual const std::vector<std::int64_t>& betAmounts() const = 0;
    virtual double tournamentId() const = 0;
    // The running tournament, as "LOAD_MACHINE" or a new tournament's refresh set it (0: none).
    virtual void setTournament(std::int64_t tournamentId, std::int64_t secondsLeft) = 0;
    virtual double secondsRemainingInTournament() const = 0;
    virtual const std::array<double, 4>& tierPercentages() const = 0;
    virtual const std::array<double, 4>& tierCounts() const = 0;
    virtual const std::shared_ptr<ObjectiveInfo>& objectiveInfo() const = 0;
    virtual std::int64_t machineId() const = 0;
    virtual void pullHandle() = 0;
    // The objectives dialog closed on a full floor (1) or a mastered machine (2).
    virtual void showMoveOnDialog(int type) = 0;
    virtual void homeButtonTouched() = 0;
    // Back to the lobby whatever the machine does; at most once.
    virtual void goBackToLobbyWithTransition() = 0;
    // The credits store's "Ask Friends" of a player logged in to the social network.
    virtual void showFriendPicker() = 0;
    // A guest took the store's social log-in offer: the lobby runs the log-in (the store has set
    // the player's wishes), so the machine is left.
    virtual void facebookLoginOptionSelected() = 0;
    // The state as the owner its reels and controls report to.
    virtual std::weak_ptr<ISlotMachine> slotMachine() = 0;
    virtual const std::vector<std::shared_ptr<ItemData>>& machineItemsData() const = 0;
};
