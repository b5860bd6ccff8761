#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

class BetLineManager;
class ItemData;
class StandInSlotMachine;
class WheelManager;
struct MachineResult;

// A developer's look at one machine's reels and controls, put on the modal layer by a headless
// script ("show-dialog reels"): it loads the machine from the server with its pictures, lays the
// reel window, pay lines, bet controls, spin and sound buttons out as the play screen does, and
// spins at once. The stops arrive a second later: line 1 wins on the machine's first ordinary
// symbol and the third reel stops on the chest, which opens. A tap on the spin button spins
// again. It opens the machine in the machine context, so it is for looking at, never for playing.
class ReelPreview : public engine::Sprite {
public:
    static constexpr std::int64_t kMachineId = 1;
    static constexpr double kStopsAfterSeconds = 1.0;

    ReelPreview();
    static std::shared_ptr<ReelPreview> create();

    void destroy() override;

private:
    void load();
    void onMachineLoaded(const MachineResult& machine);
    void layOut(std::vector<std::int64_t> bets, std::vector<std::shared_ptr<ItemData>> items);
    void addMachineBackground();
    void spin();
    void showWinningLine();
    void showMessage(const std::string& text);

    std::shared_ptr<StandInSlotMachine> owner_;
    std::shared_ptr<WheelManager> wheels_;
    std::shared_ptr<BetLineManager> lines_;
    std::shared_ptr<engine::Sprite> lineLayer_;
    std::vector<std::shared_ptr<engine::DisplayObject>> widgets_;
    engine::Lifetime lifetime_;
};
