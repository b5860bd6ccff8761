#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Subscription.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Image;
class Sprite;
class TextField;
class Texture;
class Touch;

// A picture that answers taps: pressed it shows its down state (or shrinks about its centre),
// and a tap that ends on it sends a bubbling "triggered" event. A touch that wanders off the
// button releases it, so dragging away cancels the tap.
class Button : public DisplayObjectContainer {
public:
    // How far (points) a pressed touch may leave the button before the press is dropped.
    static constexpr float kMaxDragDistance = 50.0f;

    explicit Button(std::shared_ptr<Texture> upState, std::string text = {},
                    std::shared_ptr<Texture> downState = nullptr);
    static std::shared_ptr<Button> create(std::shared_ptr<Texture> upState, std::string text = {},
                                          std::shared_ptr<Texture> downState = nullptr);

    void setUpState(std::shared_ptr<Texture> texture);
    void setDownState(std::shared_ptr<Texture> texture) { downState_ = std::move(texture); }

    // The caption lies in a box the size of the button unless given bounds of its own.
    const std::string& text() const;
    void setText(std::string text);
    void setFontName(std::string fontName);
    void setFontSize(float size);
    void setFontColor(std::uint32_t color);
    void setTextAlign(HorizontalAlign horizontal, VerticalAlign vertical);
    void setTextBounds(const Rectangle& bounds);
    // Shifts the caption from its place, for faces whose artwork is off centre.
    void setTextOffset(float x, float y);
    // Null until the button has a caption.
    const std::shared_ptr<TextField>& textField() const { return caption_; }

    // Tints the face only; the caption keeps its own colour.
    void setColor(std::uint32_t color);
    std::uint32_t color() const;

    // 1 turns the press shrink off; with a down state the face swaps instead and does not shrink.
    float scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(float scale) { scaleWhenDown_ = scale; }
    float alphaWhenDisabled() const { return alphaWhenDisabled_; }
    void setAlphaWhenDisabled(float alpha);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isPressed() const { return pressed_; }

    // Whether a touch lies farther than kMaxDragDistance from the button's bounds.
    bool isTouchOutside(const Touch& touch) const;

    void destroy() override;

private:
    void onTouch(class TouchEvent& event);
    void press();
    void release();
    std::shared_ptr<TextField> ensureCaption();
    void placeCaption();

    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> face_;
    std::shared_ptr<TextField> caption_;
    std::shared_ptr<Texture> upState_;
    std::shared_ptr<Texture> downState_;
    std::optional<Rectangle> textBounds_;
    float textOffsetX_ = 0.0f;
    float textOffsetY_ = 0.0f;
    float scaleWhenDown_ = 0.9f;
    float alphaWhenDisabled_ = 0.5f;
    bool enabled_ = true;
    bool pressed_ = false;
    Subscription touchSubscription_;
};

}  // namespace engine
