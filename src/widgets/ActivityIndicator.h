#pragma once

#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

// A modal wait: nothing is dimmed, yet the whole screen takes the touches while a small square
// with a turning spinner (and an optional caption) shows. Owners take it away by removing and
// disposing it.
class ActivityIndicator : public ModalDialog {
public:
    explicit ActivityIndicator(const std::string& text = {}, float fontSize = 14.0f);
    static std::shared_ptr<ActivityIndicator> create(const std::string& text = {}, float fontSize = 14.0f) {
        return std::make_shared<ActivityIndicator>(text, fontSize);
    }

    const std::shared_ptr<engine::Image>& spinner() const { return spinner_; }
    // Null without a text.
    const std::shared_ptr<engine::TextField>& caption() const { return caption_; }

    void destroy() override;

private:
    std::shared_ptr<engine::Image> spinner_;
    std::shared_ptr<engine::TextField> caption_;
};
