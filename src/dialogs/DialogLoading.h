#pragma once

#include <memory>

#include "dialogs/LoadingDots.h"
#include "dialogs/ModalDialog.h"

namespace engine {
class ProgressBar;
class TextField;
}  // namespace engine

// "Loading" with dots that grow every 0.4 s, and an optional progress bar below it. It neither
// slides nor moves: its opening and closing are plain waits while the background fades.
class DialogLoading : public ModalDialog {
public:
    static constexpr double kDotInterval = 0.4;
    static constexpr double kWaitSeconds = 0.5;

    // Without the splash nothing is dimmed and the label sits 70 points below the centre.
    explicit DialogLoading(bool showLoadingSplash = true);
    static std::shared_ptr<DialogLoading> create(bool showLoadingSplash = true) {
        return std::make_shared<DialogLoading>(showLoadingSplash);
    }

    // True adds the bar once; false removes and disposes it.
    void showProgressBar(bool show);
    // 0 to 1; nothing without a bar.
    void reportProgress(float progress);
    bool isProgressBarVisible() const;

    const std::shared_ptr<engine::TextField>& label() const { return label_; }
    const std::shared_ptr<engine::ProgressBar>& progressBar() const { return progressBar_; }

    void destroy() override;

private:
    std::shared_ptr<engine::Tween> waitAnimation(bool paused);

    std::shared_ptr<engine::TextField> label_;
    std::shared_ptr<engine::ProgressBar> progressBar_;
    LoadingDots dots_{kDotInterval};
};
