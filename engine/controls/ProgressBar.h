#pragma once

#include <memory>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

// A horizontal bar whose fill follows a value between a minimum and a maximum. The skins are any
// display objects (nine-slice pictures in practice): the background is stretched to the bar's
// width, the fill to the share of it that the value covers, inside the padding.
class ProgressBar : public DisplayObjectContainer {
public:
    ProgressBar(float width, float minimum = 0.0f, float maximum = 1.0f);
    static std::shared_ptr<ProgressBar> create(float width, float minimum = 0.0f, float maximum = 1.0f) {
        return std::make_shared<ProgressBar>(width, minimum, maximum);
    }

    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    void setRange(float minimum, float maximum);
    // Kept inside the range; tweens drive it through value/setValue.
    float value() const { return value_; }
    void setValue(float value);

    float barWidth() const { return barWidth_; }
    void setBarWidth(float width);
    // Space kept free between the background's edges and the fill, on each side.
    float padding() const { return padding_; }
    void setPadding(float padding);

    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    void setFillSkin(std::shared_ptr<DisplayObject> skin);
    const std::shared_ptr<DisplayObject>& backgroundSkin() const { return background_; }
    const std::shared_ptr<DisplayObject>& fillSkin() const { return fill_; }

    // The fill's width for the current value.
    float fillWidth() const;

private:
    void layout();

    std::shared_ptr<DisplayObject> background_;
    std::shared_ptr<DisplayObject> fill_;
    float barWidth_;
    float minimum_;
    float maximum_;
    float value_;
    float padding_ = 0.0f;
};

}  // namespace engine
