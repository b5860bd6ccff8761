#include "states/PlayState.h"

#include "engine/display/DisplayObject.h"

PlayState::PlayState(Game& game) : TitledState(game, "Slot Machine", "") {}

void PlayState::initWithMachineInfo(const MachineInfo& machine,
                                    std::shared_ptr<engine::DisplayObject> picture) {
    machine_ = machine;
    setText("Machine " + std::to_string(machine.machineId) + ": the machine's screen is not built yet.");
    if (picture_) {
        picture_->removeFromParent(true);
    }
    picture_ = std::move(picture);
    if (picture_) {
        addChild(picture_);
    }
}

void PlayState::destroy() {
    picture_.reset();
    TitledState::destroy();
}
