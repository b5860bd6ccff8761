#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Lifetime.h"

class ObjectiveInfo;
class ObjectivesDialogHost;

namespace engine {
class DisplayObjectContainer;
class Image;
class Sprite;
}  // namespace engine

// The arrival of a collection piece won by a spin: the piece rises out of the opened chest on the
// reel, flies off the machine and on into its cell of the objectives dialog's puzzle, which opens
// meanwhile. The play state owns one per visit and starts it from the post-spin chain.
class CollectionPieceFlight {
public:
    static constexpr double kDialogDelay = 2.2;
    static constexpr double kFadeInSeconds = 1.0;
    static constexpr double kRiseSeconds = 2.0;
    static constexpr float kRise = 20.0f;
    static constexpr double kFlightSeconds = 0.3;
    static constexpr float kHandOverDrop = 50.0f;
    static constexpr double kFrameFadeDelay = 1.0;
    static constexpr double kFrameFadeSeconds = 0.3;
    static constexpr double kRetrySeconds = 1.0;

    struct Hooks {
        // The held piece is done with (the play state drops its WinOnlyInfo).
        std::function<void()> dropWinOnlyInfo;
        // A dialog was already open: the post-spin chain runs again.
        std::function<void()> runPostSpinChain;
    };

    CollectionPieceFlight(std::shared_ptr<ObjectiveInfo> info, ObjectivesDialogHost& host,
                          std::weak_ptr<engine::DisplayObjectContainer> machineLayer, Hooks hooks);

    // `carrier` is the transparent sprite the reels hand out at the opened chest, or null when no
    // chest stopped on the reels; `quantity` the pieces held after the spin.
    void start(std::shared_ptr<engine::Sprite> carrier, int quantity);

    // Leaving the machine: nothing of a flight under way calls back any more.
    void destroy() { lifetime_.invalidate(); }

private:
    void flyOffTheMachine(const std::shared_ptr<engine::Sprite>& carrier, int quantity);
    void handOver(const std::shared_ptr<engine::Sprite>& carrier, int quantity);
    void land(const std::shared_ptr<engine::Sprite>& carrier, float x, float y);
    void dropWinOnlyInfo();
    static void shedSparks(engine::DisplayObjectContainer& layer, const engine::Sprite& carrier);

    std::shared_ptr<ObjectiveInfo> info_;
    ObjectivesDialogHost& host_;
    std::weak_ptr<engine::DisplayObjectContainer> machineLayer_;
    Hooks hooks_;
    std::shared_ptr<engine::Image> frame_;
    engine::Lifetime lifetime_;
};
