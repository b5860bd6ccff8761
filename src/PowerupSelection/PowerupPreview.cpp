/*
 * Shows the selection dialog over a full-screen backdrop with prepared stocks. The constructor
 * adds only the backdrop; the dialog waits until the preview is on the stage. The name given to
 * create is not used.
 */
#include "PowerupSelection/PowerupPreview.h"

#include "GameDisplayHelpers.h"
#include "PowerupSelection/PowerupSelection.h"
#include "UserInfo.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;

}  // namespace

PowerupPreview::PowerupPreview() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<PowerupPreview> PowerupPreview::create(const std::string&) {
    auto preview = std::make_shared<PowerupPreview>();
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled before building, so putting the preview on the stage again does not add a
            // second dialog.
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void PowerupPreview::build() {
    auto& user = UserInfo::getInstance();
    // The stocks and the active kind must be set before the dialog is created, because its items
    // read them while they are constructed.
    user.setPowerupInventoryAmount(12, "MULTIPLIER_X2");
    user.setPowerupInventoryAmount(3, "MULTIPLIER_X3");
    user.setPowerupInventoryAmount(1, "MULTIPLIER_X4");
    user.setPowerupInventoryAmount(0, "MULTIPLIER_X5");
    user.setActivePowerup("MULTIPLIER_X3");
    const engine::Point spinButton{GameDisplayHelpers::ScreenSize().width - 60.0f, 290.0f};
    addChild(PowerupSelection::create({.getSpinButtonPoint = [spinButton] { return spinButton; },
                                       .getSpinButtonScale = [] { return 1.0f; },
                                       .powerupSelectionIsClosing = [] {}}));
}
