#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

// A message on the wide dialog picture with one button below it. Pressing the button starts the
// animated close and then, while the dialog still slides out, runs the subclass's action.
class MessageDialog : public ModalDialog {
public:
    const std::shared_ptr<engine::TextField>& messageField() const { return message_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }

    void destroy() override;

protected:
    struct Content {
        std::string message;
        std::string_view messageFont;
        std::string caption;
        const char* buttonPicture = "button_blank_wide";
        std::optional<std::uint32_t> buttonColor = std::nullopt;
    };

    explicit MessageDialog(const Content& content);

    // Runs after the dismissal has begun.
    virtual void buttonAction() = 0;

private:
    void onButtonTriggered();

    std::shared_ptr<engine::TextField> message_;
    std::shared_ptr<engine::Button> button_;
    engine::Subscription pressed_;
};
