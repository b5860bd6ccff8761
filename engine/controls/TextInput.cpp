/*
 * Edits one line of UTF-8 text and draws it with a caret at its end. A single slot shared by all
 * inputs records which one has the focus, and typed input is ignored unless that is this input and
 * it is enabled. Typing, deleting and setText pass through changeText, which stores the text, lays
 * it out, restarts the caret's blink and sends the change event. A tap on the box takes the focus;
 * disabling, removal from the stage and destroy give it up.
 */
#include "engine/controls/TextInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/controls/ScrollContainer.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/DeviceTextField.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr float kCaretWidth = 2.0f;

// Weak, so that the slot does not keep an input alive; once the input is gone the slot reads as no
// focus.
std::weak_ptr<TextInput>& focusSlot() {
    static std::weak_ptr<TextInput> focused;
    return focused;
}

// Covers the control codes below the space, and 0x7F to 0x9F. Tabs and line breaks are among them,
// which keeps typed text on one line; 0xA0 passes.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The on-screen keyboard (or the desktop's input method) comes and goes with the focus; without
// a video system (tests) there is none to show.
void showKeyboard(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (show) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace

TextInput::TextInput(SDL_Renderer* renderer, float width, float height)
    : width_(width),
      height_(height),
      textLayer_(Sprite::create()),
      display_(DeviceTextField::create(renderer, width, height, "")),
      caret_(Quad::create(kCaretWidth, height)) {
    display_->setHorizontalAlign(HorizontalAlign::Left);
    display_->setWordWrap(false);
    display_->setTouchable(false);
    caret_->setTouchable(false);
    caret_->setVisible(false);
    textLayer_->addChild(display_);
    textLayer_->addChild(caret_);
    addChild(textLayer_);
    placeTextAndCaret();
    touchSubscription_ =
        addEventListener<TouchEvent>(TouchEvent::TOUCH, [this](TouchEvent& event) { onTouch(event); });
    frameSubscription_ = addEventListener<EnterFrameEvent>(
        Event::ENTER_FRAME, [this](EnterFrameEvent& event) { onEnterFrame(event.passedTime()); });
    // An input taken off the stage would otherwise keep the keyboard and go on receiving typing.
    removedSubscription_ = addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) { clearFocus(); });
}

int TextInput::length() const {
    return static_cast<int>(decodeUtf8(text_).size());
}

void TextInput::setText(std::string text) {
    std::u32string letters = decodeUtf8(text);
    // Cutting happens on decoded letters, so no multi-byte letter is split: with a limit of 3,
    // "añbc" becomes "añb", which is 4 bytes.
    if (maxChars_ > 0 && letters.size() > static_cast<std::size_t>(maxChars_)) {
        letters.resize(static_cast<std::size_t>(maxChars_));
    }
    changeText(encodeUtf8(letters));
}

void TextInput::setMaxChars(int maxChars) {
    maxChars_ = std::max(0, maxChars);
}

void TextInput::insertText(std::string_view utf8) {
    if (!enabled_ || !hasFocus()) {
        return;
    }
    std::u32string letters = decodeUtf8(text_);
    for (const char32_t letter : decodeUtf8(utf8)) {
        // With a limit of 5, typing "xyz" after "abcd" gives "abcdx". A text already over the
        // limit, possible after the limit was lowered, takes nothing more but is not shortened.
        if (maxChars_ > 0 && letters.size() >= static_cast<std::size_t>(maxChars_)) {
            break;
        }
        if (!isControl(letter)) {
            letters.push_back(letter);
        }
    }
    changeText(encodeUtf8(letters));
}

void TextInput::deleteBackward() {
    if (!enabled_ || !hasFocus() || text_.empty()) {
        return;
    }
    std::u32string letters = decodeUtf8(text_);
    // Removes one code point, so a letter typed as a base and a combining mark takes two presses.
    letters.pop_back();
    changeText(encodeUtf8(letters));
}

void TextInput::pressEnter() {
    if (!enabled_ || !hasFocus()) {
        return;
    }
    // Keeps the input alive should a listener drop the last reference to it.
    const auto self = shared_from_this();
    dispatchEventWith(ENTER);
}

bool TextInput::handleEvent(const SDL_Event& event) {
    if (!enabled_ || !hasFocus()) {
        return false;
    }
    if (event.type == SDL_TEXTINPUT) {
        insertText(event.text.text);
        return true;
    }
    if (event.type == SDL_KEYDOWN) {
        switch (event.key.keysym.sym) {
            // Counts as used even when the text is empty and nothing is deleted.
            case SDLK_BACKSPACE:
                deleteBackward();
                return true;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                pressEnter();
                return true;
            default:
                break;
        }
    }
    return false;
}

bool TextInput::hasFocus() const {
    return focusSlot().lock().get() == this;
}

std::shared_ptr<TextInput> TextInput::focusedInput() {
    return focusSlot().lock();
}

void TextInput::setFocus() {
    if (!enabled_ || hasFocus()) {
        return;
    }
    // Gives null instead of throwing when no shared_ptr owns the input; the slot could not refer
    // to it then.
    auto self = std::static_pointer_cast<TextInput>(weak_from_this().lock());
    if (!self) {
        return;
    }
    // The old input lets go first, so its FOCUS_OUT comes before this FOCUS_IN, and its keyboard
    // stop does not undo the start below.
    if (const auto previous = focusSlot().lock()) {
        previous->clearFocus();
    }
    // Set before the skins and the caret are updated, because both ask hasFocus().
    focusSlot() = self;
    showKeyboard(true);
    updateSkins();
    placeTextAndCaret();
    showCaret();
    dispatchEventWith(FOCUS_IN);
}

void TextInput::clearFocus() {
    if (!hasFocus()) {
        return;
    }
    const auto self = shared_from_this();
    // Emptied before the skins are chosen, so that the focused one goes, and before the event, so
    // that a listener calling clearFocus() again finds nothing to do.
    focusSlot().reset();
    showKeyboard(false);
    caret_->setVisible(false);
    updateSkins();
    dispatchEventWith(FOCUS_OUT);
}

void TextInput::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    // Stored before the focus is dropped, so a FOCUS_OUT listener that calls setFocus() is
    // refused.
    enabled_ = enabled;
    if (!enabled) {
        clearFocus();
    }
    // Still needed after clearFocus(), which returns early for an input without focus.
    updateSkins();
}

void TextInput::replaceSkin(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> skin) {
    if (slot) {
        slot->removeFromParent(true);
    }
    slot = std::move(skin);
    if (slot) {
        slot->setPosition(0.0f, 0.0f);
        slot->setWidth(width_);
        slot->setHeight(height_);
        slot->setTouchable(false);
        // Index 0 puts the skin beneath the text layer, whenever it is set.
        addChildAt(slot, 0);
    }
    updateSkins();
}

void TextInput::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
    replaceSkin(skin_, std::move(skin));
}
void TextInput::setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin) {
    replaceSkin(disabledSkin_, std::move(skin));
}
void TextInput::setBackgroundFocusedSkin(std::shared_ptr<DisplayObject> skin) {
    replaceSkin(focusedSkin_, std::move(skin));
}

std::shared_ptr<DisplayObject> TextInput::currentSkin() const {
    if (!enabled_ && disabledSkin_) {
        return disabledSkin_;
    }
    if (enabled_ && hasFocus() && focusedSkin_) {
        return focusedSkin_;
    }
    return skin_;
}

void TextInput::updateSkins() {
    const auto current = currentSkin();
    // All skins stay attached as children; a change of state only switches which one is visible.
    for (const auto* slot : {&skin_, &disabledSkin_, &focusedSkin_}) {
        if (*slot) {
            (*slot)->setVisible(*slot == current);
        }
    }
}

void TextInput::setPadding(float padding) {
    // At most half the width, so the inner width cannot fall below zero: an input 200 wide stops
    // at 100.
    padding_ = std::clamp(padding, 0.0f, width_ / 2.0f);
    placeTextAndCaret();
}

bool TextInput::isCaretVisible() const {
    return caret_->visible();
}

void TextInput::refresh() {
    updateSkins();
    placeTextAndCaret();
}

void TextInput::changeText(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    display_->setText(text_);
    placeTextAndCaret();
    showCaret();
    // Text, layout and caret are complete by now, so a listener may read them or set the text
    // again; the reference keeps the input alive meanwhile.
    const auto self = shared_from_this();
    dispatchEventWith(Event::CHANGE);
}

void TextInput::placeTextAndCaret() {
    const float inner = width_ - 2.0f * padding_;
    display_->setBoxSize(inner, height_);
    textLayer_->setClipRect(Rectangle{padding_, 0.0f, inner, height_});

    const float lineHeight = display_->lineHeight();
    // Without a line height the caret takes 60% of the box, 24 in a box 40 high.
    const float caretHeight = lineHeight > 0.0f ? std::min(lineHeight, height_) : height_ * 0.6f;
    float caretX = 0.0f;
    // An empty text has no bounds to follow, so the caret stands where the alignment would start
    // it: with an inner width of 192, at 96 for centred and 190 for right.
    if (!text_.empty()) {
        caretX = display_->textBounds().right();
    } else if (display_->horizontalAlign() == HorizontalAlign::Center) {
        caretX = inner / 2.0f;
    } else if (display_->horizontalAlign() == HorizontalAlign::Right) {
        caretX = inner - kCaretWidth;
    }
    // A text longer than the box slides left so that its end, where the caret is, stays in view.
    const float shift = std::min(0.0f, inner - kCaretWidth - caretX);
    // With padding 4, inner width 192 and the text ending at 250, the shift is -60: the text
    // starts at -56 and the caret stands at 194, its right side on the inner edge at 196.
    display_->setX(padding_ + shift);
    caret_->setSize(kCaretWidth, caretHeight);
    caret_->setColor(display_->color());
    caret_->setPosition(padding_ + shift + caretX, (height_ - caretHeight) / 2.0f);
}

void TextInput::showCaret() {
    // Restarting the interval keeps the caret steadily visible while the player types. setText()
    // also leads here without focus, hence the check below.
    blinkTime_ = 0.0;
    caret_->setVisible(hasFocus());
}

void TextInput::onEnterFrame(double seconds) {
    if (!hasFocus()) {
        return;
    }
    blinkTime_ += seconds;
    // A long frame can span several intervals: 1.6 s holds three flips and leaves 0.1 s. An odd
    // number toggles the caret once, an even one leaves it as it was.
    const double flips = std::floor(blinkTime_ / kCaretBlinkSeconds);
    if (flips >= 1.0) {
        blinkTime_ -= flips * kCaretBlinkSeconds;
        if (std::fmod(flips, 2.0) != 0.0) {
            caret_->setVisible(!caret_->visible());
        }
    }
}

void TextInput::onTouch(TouchEvent& event) {
    if (const auto began = event.getTouch(this, TouchPhase::Began)) {
        touchId_ = began->id();
        return;
    }
    // Only the end of the touch that began on this input counts.
    const auto touch = touchId_ >= 0 ? event.getTouch(this, TouchPhase::Ended, touchId_) : nullptr;
    if (!touch) {
        return;
    }
    touchId_ = -1;
    const Point location = touch->getLocation(this);
    const bool inside =
        location.x >= 0.0f && location.y >= 0.0f && location.x <= width_ && location.y <= height_;
    // Focus waits for the release, since at the press it is not yet known whether the touch will
    // become a scroll. Sliding off the box before lifting cancels it.
    if (inside && !ScrollContainer::isDraggedAbove(*this)) {
        setFocus();
    }
}

std::shared_ptr<DisplayObject> TextInput::hitTest(Point localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    // Only the box is tested, so skins, text and caret do not become touch targets themselves.
    return hitTestRect(localPoint, {0.0f, 0.0f, width_, height_});
}

void TextInput::destroy() {
    // Comes before the rest is taken down, because it still uses the caret and skins and sends
    // FOCUS_OUT.
    clearFocus();
    touchSubscription_.cancel();
    frameSubscription_.cancel();
    removedSubscription_.cancel();
    DisplayObjectContainer::destroy();
}

}  // namespace engine
