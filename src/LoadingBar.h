#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Lifetime.h"

namespace engine {
class DisplayObjectContainer;
class Juggler;
class ProgressBar;
class Texture;
}  // namespace engine

// The start-up screen's progress bar: a 150-point bar on the two packaged bar pictures that
// shows the packaged assets' loaded share. A share below 0.05 shows as 0.05, every report glides
// there in 0.05 s, and 0.15 s after the report of 1 the bar goes and `onLoaded` runs, once.
class LoadingBar {
public:
    static constexpr double kMinimumShownRatio = 0.05;
    static constexpr double kGlideSeconds = 0.05;
    static constexpr double kSettleSeconds = 0.15;

    LoadingBar(engine::DisplayObjectContainer& parent, std::shared_ptr<engine::Texture> background,
               std::shared_ptr<engine::Texture> fill, float screenWidth, engine::Juggler& juggler,
               std::function<void()> onLoaded);
    ~LoadingBar();
    LoadingBar(const LoadingBar&) = delete;
    LoadingBar& operator=(const LoadingBar&) = delete;

    void reportProgress(double ratio);
    // Whether the report of 1 has come (the bar then goes 0.15 s later).
    bool hasSeenCompletion() const { return finishing_; }

    // Null once the bar has gone.
    const std::shared_ptr<engine::ProgressBar>& bar() const { return bar_; }

private:
    void finish();

    std::shared_ptr<engine::ProgressBar> bar_;
    engine::Juggler& juggler_;
    std::function<void()> onLoaded_;
    bool finishing_ = false;
    engine::Lifetime lifetime_;
};
