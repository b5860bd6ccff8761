#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "MinigameInfo.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Sprite;
}
class Minigame;

// Hands the machine over to a spin's minigame and back: the "MINIGAME!" banner drops onto the
// reels, the machine slides down out of view while the game slides in from above, and when the
// game has reported its end the two slide back, the game is disposed and the machine is made
// ready. The play screen owns it for the visit; `destroy` cuts every step still on its way.
class MinigameHandOff {
public:
    static constexpr double kBannerDropSeconds = 0.2;
    static constexpr double kBannerPulseDelay = 0.5;
    static constexpr double kBannerSeconds = 6.0;
    static constexpr float kBannerStartScale = 3.0f;
    static constexpr float kBannerLeftOfCentre = 108.0f;
    static constexpr float kBannerWidth = 220.0f;
    static constexpr float kBannerHeight = 100.0f;
    static constexpr float kBannerFontSize = 55.0f;
    static constexpr double kSlideOutDelay = 3.2;
    static constexpr double kSlideSeconds = 0.5;
    static constexpr float kMachineBelowScreen = 80.0f;

    struct Host {
        // The tournament panel's refresh tick waits while the machine is out of view; the
        // standings are asked for again as it comes back.
        std::function<void()> machineSlidOut;
        std::function<void()> machineSlidBack;
        // The game is off the screen: the bar rolls up to the balance its prize is in.
        std::function<void()> gameLayerLeft;
        // The offer is done with: the owner forgets it and makes the machine ready.
        std::function<void()> offerPlayed;
    };

    MinigameHandOff(std::weak_ptr<engine::Sprite> contentLayer, std::weak_ptr<engine::Sprite> machineLayer,
                    Host host);
    ~MinigameHandOff();
    MinigameHandOff(const MinigameHandOff&) = delete;
    MinigameHandOff& operator=(const MinigameHandOff&) = delete;

    // Builds the offer's game for the open machine and starts the hand-over. Without a game (or a
    // screen to show it on) the offer counts as played at once, so the machine never stays locked.
    void minigameStart(const MinigameInfo& minigameInfo, std::int64_t machineId);
    // The game's completion callback: its results were sent and their dialog has closed.
    void minigameEnd(const std::shared_ptr<Minigame>& game);

    const std::shared_ptr<Minigame>& minigame() const { return minigame_; }
    const std::shared_ptr<engine::Sprite>& gameLayer() const { return gameLayer_; }
    const std::shared_ptr<engine::Sprite>& banner() const { return banner_; }

    void destroy();

private:
    void dropBanner();
    void removeBanner();
    void slideMachineOut();
    void afterGameLayerLeft();
    void clearGameLayer();
    void disposeGame();
    void call(const std::function<void()>& hook) const;

    std::weak_ptr<engine::Sprite> contentLayer_;
    std::weak_ptr<engine::Sprite> machineLayer_;
    Host host_;
    std::shared_ptr<engine::Sprite> gameLayer_;
    std::shared_ptr<Minigame> minigame_;
    std::shared_ptr<engine::Sprite> banner_;
    bool ending_ = false;
    engine::Lifetime alive_;
};
