#pragma once

#include <memory>
#include <optional>

#include "Tower/MachineInfo.h"
#include "states/TitledState.h"

namespace engine {
class DisplayObject;
}

// Game state 0, one slot machine. Until the machine's screen exists it shows which machine was
// chosen, over the picture the lobby flew in.
class PlayState : public TitledState {
public:
    explicit PlayState(Game& game);
    static std::shared_ptr<PlayState> create(Game& game) { return std::make_shared<PlayState>(game); }

    // Takes the machine record and, from now on, owns its picture.
    void initWithMachineInfo(const MachineInfo& machine, std::shared_ptr<engine::DisplayObject> picture);
    const std::optional<MachineInfo>& machine() const { return machine_; }

    void destroy() override;

private:
    std::optional<MachineInfo> machine_;
    std::shared_ptr<engine::DisplayObject> picture_;
};
