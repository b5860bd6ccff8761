#pragma once

#include <memory>
#include <string>

namespace engine {
class Button;
}

// The button of the developer screens: the packaged "button_blank" with its caption in
// "Helvetica", drawn at 0.7 scale about its own middle. The screen that builds it owns it.
class DeveloperMenuButton {
public:
    DeveloperMenuButton() = delete;

    static constexpr float kScale = 0.7f;
    // Between one button of a column and the next, and above the first.
    static constexpr float kGap = 4.0f;

    static std::shared_ptr<engine::Button> create(const std::string& caption);
    // The middle of the n-th button of a column (counted from 1), below the screen's top.
    static float middleOfPlace(const engine::Button& button, int place);
};
