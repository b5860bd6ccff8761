/*
 * Writes demo figures into the game's shared singletons first and creates the dialog last, so a
 * dialog that reads them while being built finds the demo values. The constructor does all of it,
 * in one pass.
 */
#include "dialogs/StepForwardPreview.h"

#include <cstdint>

#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogMoveOn.h"
#include "engine/display/Quad.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr std::int64_t kDemoMachineId = 3;
constexpr std::int64_t kDemoLevel = 12;
constexpr int kDemoStars = 1250;

}  // namespace

std::shared_ptr<StepForwardPreview> StepForwardPreview::create(const std::string& name) {
    return std::make_shared<StepForwardPreview>(name);
}

StepForwardPreview::StepForwardPreview(const std::string& name) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
    auto& machine = SlotMachineSingleton::getInstance();
    machine.machineId = kDemoMachineId;
    machine.setMachineColors({"1B4F72", "2874A6", "7D3C98", "B03A2E", "1E8449"});

    // The prefix takes both level-up names; only the exact "level-up-share" passes true to the
    // dialog.
    if (name.starts_with("level-up")) {
        auto& user = UserInfo::getInstance();
        user.experienceLevel = kDemoLevel;
        user.levelUpRewards = {{"CREDITS", 2500}, {"MULTIPLIER_X2", 3}};
        addChild(DialogLevelUp::create(name == "level-up-share"));
    } else {
        // Whatever is neither a level-up name nor exactly "move-on" ends up here as
        // MACHINE_MASTERED, an unknown name included.
        addChild(DialogMoveOn::create(
            name == "move-on" ? DialogMoveOn::FLOOR_READY : DialogMoveOn::MACHINE_MASTERED, kDemoStars));
    }
}
