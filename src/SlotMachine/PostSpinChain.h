#pragma once

#include <memory>

#include "SlotMachine/MinigameHandOff.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Sprite;
}
class CollectionPieceFlight;
class ObjectiveButton;
class ObjectivesDialogHost;
class PlayScreenOwner;
class SpinButton;
class WheelManager;
struct ObjectivesOwner;

// What follows a spin once its results are shown, the first that applies: a won collection piece
// flies into the puzzle, a newly earned star opens the objectives dialog, a minigame takes over
// the machine; otherwise the stars take the server's flags and the machine is ready, spinning
// again at once while auto spin is on. Each of the first three holds the machine until it hands
// back. It also answers the stars button and the objectives dialog's close. The play screen builds
// it with the machine's layout and owns it; `destroy` cuts every step still on its way.
class PostSpinChain {
public:
    static constexpr double kStarDialogDelay = 2.0;

    struct Widgets {
        std::shared_ptr<ObjectivesOwner> objectivesOwner;
        // Where the objectives dialog opens: over the whole machine.
        std::weak_ptr<engine::Sprite> dialogLayer;
        std::weak_ptr<engine::Sprite> contentLayer;
        std::weak_ptr<engine::Sprite> machineLayer;
        std::weak_ptr<WheelManager> wheels;
        std::weak_ptr<ObjectiveButton> stars;
        std::weak_ptr<SpinButton> spinButton;
    };

    // The hand-off's `offerPlayed` is the chain's own.
    PostSpinChain(PlayScreenOwner& state, Widgets widgets, MinigameHandOff::Host minigameHost);
    ~PostSpinChain();
    PostSpinChain(const PostSpinChain&) = delete;
    PostSpinChain& operator=(const PostSpinChain&) = delete;

    void evalMinigameAndSpinPermission();
    void readyToSpin();

    void objectiveButtonTouched();
    void dialogQuestsIsClosing();

    const ObjectivesDialogHost& objectives() const { return *objectives_; }
    const MinigameHandOff& handOff() const { return *handOff_; }

    void destroy();

private:
    void showPiece(int quantity);
    void showStar();
    void startMinigame();
    void applyServerStars();
    bool autoSpinEnabled() const;

    PlayScreenOwner& state_;
    Widgets widgets_;
    std::unique_ptr<ObjectivesDialogHost> objectives_;
    std::unique_ptr<CollectionPieceFlight> pieceFlight_;
    std::unique_ptr<MinigameHandOff> handOff_;
    engine::Lifetime alive_;
};
