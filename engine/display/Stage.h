#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TouchPhase.h"
#include "engine/display/TouchProcessor.h"
#include "engine/display/TouchReport.h"

namespace engine {

// The root of what is shown: a design-sized area (320 points high) in a background colour. It
// drives the per-frame event and turns injected touches into touch events. Like any container,
// width() and height() measure its content; the screen's size is stageWidth() × stageHeight().
class Stage : public DisplayObjectContainer {
public:
    Stage(float width, float height, std::uint32_t color = 0x000000);
    static std::shared_ptr<Stage> create(float width, float height, std::uint32_t color = 0x000000) {
        return std::make_shared<Stage>(width, height, color);
    }

    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    void setStageSize(float width, float height);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color);

    // Whether anything shown changed since the last call: the frame loop asks once per frame it
    // could draw, and draws only when told yes. A new stage has its first frame to draw.
    bool takeRedrawRequest();

    // Sends Event::ENTER_FRAME with the seconds passed to every listening object on the stage.
    void advanceTime(double seconds);

    // A touch report in stage coordinates, as the window's mouse or a test gives it.
    void injectTouch(int id, TouchPhase phase, float globalX, float globalY);
    // Reports that arrive in the same frame, told to the objects as one round (see TouchProcessor).
    void injectTouches(std::span<const TouchReport> reports, std::optional<Point> aimAt = std::nullopt);
    int activeTouchCount() const { return touches_.activeTouchCount(); }

    // Touches on no object land on the stage itself, as long as they are inside it.
    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;

protected:
    void onRedrawRequested() override { redrawRequested_ = true; }

private:
    float stageWidth_;
    float stageHeight_;
    std::uint32_t color_;
    TouchProcessor touches_;
    bool redrawRequested_ = true;
};

}  // namespace engine
