/*
 * Makes buttons and texts in a shared style, and picks a tint from the open machine. Nothing is
 * kept between calls; the caller places what it gets and adds it to its own display tree.
 */
#include "dialogs/DialogParts.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"

namespace {

// Counted from zero, so a palette needs at least five entries to have it.
constexpr std::size_t kMachineButtonColor = 4;

}  // namespace

std::shared_ptr<engine::Button> DialogParts::button(const std::string& caption, std::uint32_t color) {
    auto button = engine::Button::create(Assets::GetTexture("button_blank"), caption);
    button->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button->setFontSize(kCaptionSize);
    button->setFontColor(GameConstants::COLOR_PLATINUM);
    button->setColor(color);
    GameDisplayHelpers::SetPivotPointToCenter(*button);
    return button;
}

std::shared_ptr<engine::TextField> DialogParts::centredText(float width, float height,
                                                            const std::string& text, std::string_view font,
                                                            float size, std::uint32_t color) {
    auto field = engine::TextField::create(width, height, text, std::string(font), size, color);
    field->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*field);
    return field;
}

// An id of zero or less counts as no machine. A palette of four colours fails the test 4 > 4 and
// ends in the dark blue too, so the index never runs past the end.
std::uint32_t DialogParts::machineColor() {
    const auto& machine = SlotMachineSingleton::getInstance();
    if (machine.machineId > 0) {
        const auto colors = machine.machineColors();
        if (colors.size() > kMachineButtonColor) {
            return colors[kMachineButtonColor];
        }
    }
    return GameConstants::COLOR_DARK_BLUE;
}
