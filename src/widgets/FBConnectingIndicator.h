#pragma once

#include <memory>

#include "dialogs/ModalDialog.h"

namespace engine {
class Image;
}

// "Connecting to facebook" with a turning spinner over the dimmed screen, until its owner takes
// it away.
class FBConnectingIndicator : public ModalDialog {
public:
    FBConnectingIndicator();
    static std::shared_ptr<FBConnectingIndicator> create() {
        return std::make_shared<FBConnectingIndicator>();
    }

    const std::shared_ptr<engine::Image>& spinner() const { return spinner_; }

    void destroy() override;

private:
    std::shared_ptr<engine::Image> spinner_;
};
