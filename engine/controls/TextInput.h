#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Subscription.h"

struct SDL_Renderer;
union SDL_Event;

namespace engine {

class DeviceTextField;
class Quad;
class Sprite;
class TouchEvent;

// A one-line text entry: a skin per state, the typed text in a device font (any letter a player
// types shows), and a blinking caret at the end while it has the focus. Typing arrives from the
// application (SDL text-input events and the backspace and enter keys, see handleEvent). Length
// limits count letters (code points), not bytes. It sends Event::CHANGE whenever its text changes
// and ENTER when enter is pressed in it.
//
// One input holds the keyboard focus at a time: focusing one takes it from the other.
class TextInput : public DisplayObjectContainer {
public:
    static constexpr const char* ENTER = "enter";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    // The caret shows and hides for this long each.
    static constexpr double kCaretBlinkSeconds = 0.5;

    TextInput(SDL_Renderer* renderer, float width, float height);
    static std::shared_ptr<TextInput> create(SDL_Renderer* renderer, float width, float height) {
        return std::make_shared<TextInput>(renderer, width, height);
    }

    const std::string& text() const { return text_; }
    // Cut to the limit.
    void setText(std::string text);
    // Letters in the text.
    int length() const;
    // 0 means no limit. A lower limit leaves a longer text as it is and only stops typing.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int maxChars);

    // Typing while focused and enabled; otherwise ignored. Control characters are dropped and
    // what passes the limit is cut off.
    void insertText(std::string_view utf8);
    // Removes the last letter, however many bytes it takes.
    void deleteBackward();
    void pressEnter();
    // Takes SDL_TEXTINPUT and the backspace and enter keys while focused; true when it used the
    // event.
    bool handleEvent(const SDL_Event& event);

    bool hasFocus() const;
    // Gives this input the keyboard, the caret at the end of the text. A disabled input refuses.
    void setFocus();
    void clearFocus();
    // The input that has the keyboard, or null; the application forwards typing to it.
    static std::shared_ptr<TextInput> focusedInput();

    bool isEnabled() const { return enabled_; }
    // Disabling drops the focus.
    void setEnabled(bool enabled);

    // Stretched to the input's size. The disabled and focused skins fall back to the plain one.
    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    void setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin);
    void setBackgroundFocusedSkin(std::shared_ptr<DisplayObject> skin);
    // The skin showing now (null for none).
    std::shared_ptr<DisplayObject> currentSkin() const;

    // The text's look: face, size, colour, alignment (left unless set otherwise).
    const std::shared_ptr<DeviceTextField>& textDisplay() const { return display_; }
    // Space between the edges and the text, left and right.
    void setPadding(float padding);

    const std::shared_ptr<Quad>& caret() const { return caret_; }
    bool isCaretVisible() const;
    // Places the caret and skin again after the text display's look was changed.
    void refresh();

    // The whole box takes touches, also where no skin lies.
    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;
    void destroy() override;

private:
    void replaceSkin(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> skin);
    void updateSkins();
    void changeText(std::string text);
    void placeTextAndCaret();
    void showCaret();
    void onTouch(TouchEvent& event);
    void onEnterFrame(double seconds);

    float width_;
    float height_;
    float padding_ = 4.0f;
    std::string text_;
    int maxChars_ = 0;
    bool enabled_ = true;

    std::shared_ptr<DisplayObject> skin_;
    std::shared_ptr<DisplayObject> disabledSkin_;
    std::shared_ptr<DisplayObject> focusedSkin_;
    std::shared_ptr<Sprite> textLayer_;
    std::shared_ptr<DeviceTextField> display_;
    std::shared_ptr<Quad> caret_;
    double blinkTime_ = 0.0;

    int touchId_ = -1;
    Subscription touchSubscription_;
    Subscription frameSubscription_;
    Subscription removedSubscription_;
};

}  // namespace engine
