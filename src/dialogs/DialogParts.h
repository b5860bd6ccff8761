#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class TextField;
}  // namespace engine

// The pieces the dialogs build themselves from: the plain button (the blank face tinted, a white
// caption in the small shadowed font) and a text that shrinks to fit its box, both centred on
// their origin so that they are placed by their middle.
class DialogParts {
public:
    DialogParts() = delete;

    static constexpr float kCaptionSize = 18.0f;

    static std::shared_ptr<engine::Button> button(const std::string& caption, std::uint32_t color);
    static std::shared_ptr<engine::TextField> centredText(float width, float height, const std::string& text,
                                                          std::string_view font, float size,
                                                          std::uint32_t color);
    // Dark blue, or the open machine's fifth colour while a machine is open, so a dialog over a
    // machine wears the machine's colours.
    static std::uint32_t machineColor();
};
