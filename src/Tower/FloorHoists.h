#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/Lifetime.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// The crane's two hooks and their four loops on a floor being delivered, in the floor's own
// units. The floor owns it; at the landing the hooks swing apart, fly up and go, the loops stay.
class FloorHoists {
public:
    static constexpr double kSwingSeconds = 1.0;
    static constexpr double kRiseSeconds = 0.8;
    static constexpr float kSwingDegrees = 20.0f;
    static constexpr float kRise = 300.0f;

    // Adds the pieces to `floor`, in front of what it shows.
    explicit FloorHoists(engine::Sprite& floor);
    ~FloorHoists();
    FloorHoists(const FloorHoists&) = delete;
    FloorHoists& operator=(const FloorHoists&) = delete;

    bool hasHooks() const { return rightHook_ && leftHook_; }
    const std::shared_ptr<engine::Image>& rightHook() const { return rightHook_; }
    const std::shared_ptr<engine::Image>& leftHook() const { return leftHook_; }
    const std::vector<std::shared_ptr<engine::Image>>& loops() const { return loops_; }

    // The hooks' departure; they are removed when the left one's rise ends.
    void liftOff();
    // Stops the hooks' tweens and takes every piece off the floor.
    void destroy();

private:
    std::shared_ptr<engine::Image> add(engine::Sprite& floor, const char* picture, float x, float y);
    void removeHooks();

    std::shared_ptr<engine::Image> rightHook_;
    std::shared_ptr<engine::Image> leftHook_;
    std::vector<std::shared_ptr<engine::Image>> loops_;
    engine::Lifetime lifetime_;
};
