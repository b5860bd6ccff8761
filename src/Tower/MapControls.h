#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class Image;
class TouchEvent;
}  // namespace engine
class MapState;

// Four buttons that scroll and zoom the tower map while one is held, faster the longer it is
// held; letting go glides the map on. The owner places the widget; the map answers it.
class MapControls : public engine::Sprite {
public:
    static constexpr float MAX_SCROLL_SPEED = 10.0f;
    static constexpr float kSpeedGainPerFrame = 0.1f;
    static constexpr float kZoomPerSpeed = 1.0f / 500.0f;

    explicit MapControls(std::weak_ptr<MapState> delegate);
    static std::shared_ptr<MapControls> create(std::weak_ptr<MapState> delegate);

    const std::shared_ptr<engine::Image>& up() const { return up_; }
    const std::shared_ptr<engine::Image>& down() const { return down_; }
    const std::shared_ptr<engine::Image>& zoomIn() const { return zoomIn_; }
    const std::shared_ptr<engine::Image>& zoomOut() const { return zoomOut_; }
    float currentSpeed() const { return currSpeed_; }

    void destroy() override;

private:
    std::shared_ptr<engine::Image> addButton(const char* picture, float x, float y, float scale);
    void onButtonTouch(const std::shared_ptr<engine::Image>& button, engine::TouchEvent& event);
    struct Push {
        bool scroll;   // up or down; else a zoom
        float amount;  // signed by the direction
    };
    std::optional<Push> push() const;
    void step();
    void stopHold();

    std::weak_ptr<MapState> delegate_;
    std::shared_ptr<engine::Image> up_;
    std::shared_ptr<engine::Image> down_;
    std::shared_ptr<engine::Image> zoomIn_;
    std::shared_ptr<engine::Image> zoomOut_;
    std::shared_ptr<engine::Image> activeButton_;
    float currSpeed_ = 0.0f;
    std::vector<engine::Subscription> buttonTouches_;
    engine::Subscription frameStep_;
};
