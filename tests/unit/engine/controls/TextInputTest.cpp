/*
 * Tests TextInput's editing, focus, caret and skins, first by calling it directly and at the end
 * through an Application's event handling. Typed text, backspace and Enter act on an input only
 * while it has the focus, so most tests call setFocus first. The focused input is static state
 * shared by the inputs, which is why giving it to one takes it from another, and why removing,
 * disabling or destroying an input has to release it. The fixture records the text after every
 * CHANGE and counts ENTER events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/controls/TextInput.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/text/DeviceTextField.h"

namespace engine {
namespace {

// A 200 × 28 input at (10, 10) on the stage, without a renderer: it measures its text but draws
// none, which is all its logic needs.
struct TextInputFixture : ::testing::Test {
    TextInputFixture() {
        input->setPosition(10, 10);
        stage->addChild(input);
        changeSubscription =
            input->addEventListener(Event::CHANGE, [this](Event&) { texts.push_back(input->text()); });
        enterSubscription = input->addEventListener(TextInput::ENTER, [this](Event&) { ++enters; });
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            stage->advanceTime(1.0 / 60.0);
        }
    }

    std::shared_ptr<Stage> stage = Stage::create(480, 320);
    std::shared_ptr<TextInput> input = TextInput::create(nullptr, 200, 28);
    std::vector<std::string> texts;
    int enters = 0;
    Subscription changeSubscription;
    Subscription enterSubscription;
};

TEST_F(TextInputFixture, LimitCountsLettersNotBytes) {
    struct Case {
        int maxChars;
        std::vector<std::string> typed;
        std::string expected;
    };
    // Lengths are in letters: "żół" is 3 letters in 6 bytes, and the emoji is one letter in 4. A
    // limit of 0 means none. Control characters are dropped before counting, so "abc" stays under
    // its limit of 4.
    const Case cases[] = {
        {5, {"abc", "defg"}, "abcde"},
        {3, {"żółw"}, "żół"},
        {2, {"😀", "é", "x"}, "😀é"},
        {0, {"no limit at all"}, "no limit at all"},
        {4, {"a\nb\tc\x7F"}, "abc"},  // control characters never enter a one-line field
        {18, {"Quillmoor Ünterberg the Third"}, "Quillmoor Ünterber"},
    };
    input->setFocus();
    for (const Case& c : cases) {
        // insertText adds to what is there, so each case has to start from an empty field.
        input->setText("");
        input->setMaxChars(c.maxChars);
        for (const std::string& piece : c.typed) {
            input->insertText(piece);
        }
        EXPECT_EQ(input->text(), c.expected);
        // Without a limit, 1000 merely serves as a bound no case comes near.
        EXPECT_LE(input->length(), c.maxChars == 0 ? 1000 : c.maxChars);
    }
    input->setMaxChars(3);
    input->setText("abcdef");
    EXPECT_EQ(input->text(), "abc") << "a text set from code is cut too";
}

TEST_F(TextInputFixture, BackspaceRemovesWholeLettersAndEveryChangeIsReported) {
    input->setFocus();
    // Three letters in 7 bytes (1 + 2 + 4); removing single bytes would leave broken UTF-8 behind.
    input->insertText("aż😀");
    input->deleteBackward();
    EXPECT_EQ(input->text(), "aż");
    input->deleteBackward();
    EXPECT_EQ(input->text(), "a");
    input->deleteBackward();
    // The field is empty by now, so this one must neither fail nor report a change.
    input->deleteBackward();
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(texts, (std::vector<std::string>{"aż😀", "aż", "a", ""})) << "nothing to erase is no change";

    input->setText("");
    input->insertText("");
    EXPECT_EQ(texts.size(), 4u);
}

TEST_F(TextInputFixture, TakesTypingOnlyWhileFocusedAndEnabled) {
    input->insertText("x");
    // This Enter must be ignored as well: the count of 2 further down leaves no room for it.
    input->pressEnter();
    EXPECT_EQ(input->text(), "");

    // A tap on the input gives it the focus.
    stage->injectTouch(1, TouchPhase::Began, 100, 20);
    stage->injectTouch(1, TouchPhase::Ended, 100, 20);
    ASSERT_TRUE(input->hasFocus());
    EXPECT_EQ(TextInput::focusedInput(), input);

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL's text event holds a small fixed array of UTF-8 bytes; the 6 bytes of this name and the
    // closing zero fit.
    std::strcpy(typed.text.text, "Łucja");
    EXPECT_TRUE(input->handleEvent(typed));
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(input->handleEvent(enter));
    enter.key.keysym.sym = SDLK_KP_ENTER;
    input->handleEvent(enter);
    // The copy keeps the SDL_KEYDOWN type; only the key differs.
    SDL_Event backspace = enter;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    input->handleEvent(backspace);
    SDL_Event other = enter;
    other.key.keysym.sym = SDLK_a;
    // A letter key is not taken, because letters arrive as SDL_TEXTINPUT; handling both would type
    // them twice.
    EXPECT_FALSE(input->handleEvent(other));
    // The five typed letters less the one that backspace removed.
    EXPECT_EQ(input->text(), "Łucj");
    EXPECT_EQ(enters, 2);

    input->setEnabled(false);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(input->handleEvent(typed));
    input->setFocus();
    EXPECT_FALSE(input->hasFocus()) << "a disabled input refuses the focus";
    input->setEnabled(true);
    input->setFocus();
    EXPECT_TRUE(input->hasFocus());
    input->removeFromParent();
    EXPECT_FALSE(input->hasFocus()) << "leaving the screen lets go of the keyboard";
    EXPECT_EQ(TextInput::focusedInput(), nullptr);
}

TEST_F(TextInputFixture, OneInputHasTheFocusAtATime) {
    auto other = TextInput::create(nullptr, 100, 20);
    stage->addChild(other);
    int focusChanges = 0;
    Subscription in = input->addEventListener(TextInput::FOCUS_IN, [&](Event&) { ++focusChanges; });
    Subscription out = input->addEventListener(TextInput::FOCUS_OUT, [&](Event&) { ++focusChanges; });
    input->setFocus();
    other->setFocus();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_TRUE(other->hasFocus());
    // One FOCUS_IN and one FOCUS_OUT: the input that takes over sends its events to its own
    // listeners, which are not counted here.
    EXPECT_EQ(focusChanges, 2);
    other->insertText("b");
    input->insertText("a");
    EXPECT_EQ(other->text(), "b");
    EXPECT_EQ(input->text(), "");
    other->destroy();
    // A destroyed input must not stay behind as the focused one.
    EXPECT_EQ(TextInput::focusedInput(), nullptr);
}

TEST_F(TextInputFixture, CaretBlinksAtTheEndOfTheTextWhileFocused) {
    EXPECT_FALSE(input->isCaretVisible());
    input->setFocus();
    EXPECT_TRUE(input->isCaretVisible());
    const float emptyX = input->caret()->x();
    // The caret changes every half second, which is 30 frames. The checks fall at 29, 31, 61 and
    // 91 frames, a little off each change, so rounding in the added 1/60 steps does not matter.
    frames(29);
    EXPECT_TRUE(input->isCaretVisible());
    frames(2);
    EXPECT_FALSE(input->isCaretVisible());
    frames(30);
    EXPECT_TRUE(input->isCaretVisible());
    frames(30);
    EXPECT_FALSE(input->isCaretVisible());

    input->insertText("Wide name");
    // The caret was in its hidden half just before, so typing must restart the blinking.
    EXPECT_TRUE(input->isCaretVisible()) << "typing shows the caret at once";
    const float typedX = input->caret()->x();
    EXPECT_GT(typedX, emptyX + 20);
    EXPECT_NEAR(typedX, input->textDisplay()->x() + input->textDisplay()->textBounds().right(), 0.01f);

    // A text wider than the box slides left to keep its end and the caret in view.
    input->insertText(" that goes on and on and on and on");
    // Caret and text positions are relative to the input, so its right edge is 200 wherever it
    // stands on the stage.
    EXPECT_LE(input->caret()->x() + input->caret()->width(), 200);
    EXPECT_LT(input->textDisplay()->x(), 0);

    input->clearFocus();
    EXPECT_FALSE(input->isCaretVisible());
    // Half a second would be enough for a blink still running to bring the caret back.
    frames(30);
    EXPECT_FALSE(input->isCaretVisible());
}

TEST_F(TextInputFixture, ShowsTheSkinOfItsState) {
    auto normal = Quad::create(10, 10);
    auto focused = Quad::create(10, 10);
    input->setBackgroundSkin(normal);
    EXPECT_FLOAT_EQ(normal->width(), 200) << "stretched to the input";
    EXPECT_FLOAT_EQ(normal->height(), 28);
    EXPECT_EQ(input->currentSkin(), normal);
    input->setEnabled(false);
    EXPECT_EQ(input->currentSkin(), normal) << "no disabled skin: the plain one";

    input->setBackgroundFocusedSkin(focused);
    auto disabled = Quad::create(10, 10);
    input->setBackgroundDisabledSkin(disabled);
    // Setting the skin of the state the input is already in takes effect at once. The focused skin
    // set above does not show, as the input is disabled.
    EXPECT_EQ(input->currentSkin(), disabled);
    EXPECT_TRUE(disabled->visible());
    EXPECT_FALSE(normal->visible());
    input->setEnabled(true);
    input->setFocus();
    EXPECT_EQ(input->currentSkin(), focused);
    // Only the skin in use is visible; the others are hidden, not removed.
    EXPECT_FALSE(disabled->visible());
    EXPECT_TRUE(focused->visible());
}

TEST(TextInputInApplication, TheWindowsTypingReachesTheFocusedInput) {
    ApplicationOptions options;
    // Headless, so the test needs no window on screen.
    options.headless = true;
    Application app(options);
    auto input = TextInput::create(app.target().renderer(), 200, 28);
    app.stage()->addChild(input);
    int enters = 0;
    Subscription subscription = input->addEventListener(TextInput::ENTER, [&](Event&) { ++enters; });

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "ß");
    // Goes through the application, which has to find the focused input by itself; with none, the
    // text is lost.
    app.handleEvent(typed);
    EXPECT_EQ(input->text(), "") << "no focus, no typing";

    input->setFocus();
    app.handleEvent(typed);
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    app.handleEvent(enter);
    EXPECT_EQ(input->text(), "ß");
    EXPECT_EQ(enters, 1);
    // Destroying the focused input clears the static focus, so none is left over for a later test.
    input->destroy();
}

}  // namespace
}  // namespace engine
