/*
 * Runs the application with and without a visible window and checks its main loop, its pausing in
 * the background, its mapping from window pixels to stage points and its drawing. Input is made by
 * hand as SDL events and passed to handleEvent, while time is advanced with runFor or single
 * frames. Most position checks rest on one rule: the stage is scaled evenly to fit the window and
 * centred, which leaves black bands where the shapes differ.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/controls/Button.h"
#include "engine/display/Quad.h"
#include "engine/display/TouchEvent.h"

namespace engine {
namespace {

ApplicationOptions headlessWindow(int width = 960, int height = 540) {
    ApplicationOptions options;
    options.headless = true;
    options.windowWidth = width;
    options.windowHeight = height;
    return options;
}

// The event is zeroed first, so fields the tests don't set have a known value.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST(ApplicationTest, HeadlessRunsSixtyVirtualStepsPerSecondAndDrainsTheQueueFirst) {
    Application app(headlessWindow());
    std::vector<std::string> order;
    int steps = 0;
    ApplicationHooks hooks;
    hooks.step = [&](double seconds) {
        EXPECT_DOUBLE_EQ(seconds, 1.0 / 60.0);
        ++steps;
        if (steps == 3) {
            // The task reads steps when it runs, not when it is posted. It still sees 3 because
            // the queue is drained before the next step raises the counter.
            app.mainQueue().post([&] { order.push_back("task after step " + std::to_string(steps)); });
        }
        order.push_back("step " + std::to_string(steps));
    };
    app.setHooks(hooks);
    app.mainQueue().post([&] { order.push_back("task"); });

    app.runFor(1.0);
    EXPECT_EQ(steps, 60);
    EXPECT_NEAR(app.clock().seconds(), 1.0, 1e-9);
    // Asserted rather than expected, since the lines below index up to element 5.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(order[0], "task");
    EXPECT_EQ(order[1], "step 1");
    EXPECT_EQ(order[4], "task after step 3");  // drained at the start of the next frame
    EXPECT_EQ(order[5], "step 4");
}

TEST(ApplicationTest, LosingFocusOrMinimisingPausesTheLogicUntilTheWindowComesBack) {
    Application app(headlessWindow());
    int steps = 0;
    std::vector<std::string> changes;
    ApplicationHooks hooks;
    hooks.step = [&](double) { ++steps; };
    hooks.activate = [&] { changes.push_back("activate"); };
    hooks.deactivate = [&] { changes.push_back("deactivate"); };
    app.setHooks(hooks);

    int enterFrames = 0;
    const Subscription frames =
        app.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++enterFrames; });
    bool delayedCallRan = false;
    app.juggler().delayedCall({}, 0.25, [&] { delayedCallRan = true; });
    app.runFor(0.2);

    app.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Both events mean the same state change, so the deactivate hook must run only once for the
    // pair; the same holds for the two events that bring the window back.
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already in the background
    EXPECT_FALSE(app.active());
    app.runFor(0.5);
    // 0.2 s at 60 steps per second make 12; the 0.5 s in the background add none.
    EXPECT_EQ(steps, 12);
    EXPECT_FALSE(delayedCallRan);

    app.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Coming back must not make up for the lost time: the call is not run by the events
    // themselves.
    EXPECT_FALSE(delayedCallRan);
    app.runFor(0.1);  // the delayed call goes on where it stopped: 0.05 s were left
    EXPECT_TRUE(delayedCallRan);
    app.runFor(0.4);
    EXPECT_EQ(steps, 12 + 30);
    // Frame events on the stage stop and resume together with the logic step, so the two counts
    // stay equal.
    EXPECT_EQ(enterFrames, steps);
    EXPECT_EQ(changes, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST(ApplicationTest, AQuitEventEndsTheLoop) {
    Application app(headlessWindow());
    int steps = 0;
    ApplicationHooks hooks;
    hooks.step = [&](double) { ++steps; };
    app.setHooks(hooks);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Called without a duration, so the queued quit event has to end it. It is handled before the
    // first step, which leaves the counter at 0.
    app.run();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(steps, 0);
}

TEST(ApplicationTest, MapsWindowPixelsToStagePointsThroughTheLetterbox) {
    // The scale is the smaller of 1024 / 480 = 2.1333 and 768 / 320 = 2.4. At 2.1333 the stage is
    // 682.67 pixels high, which leaves (768 - 682.67) / 2 = 42.67 above and below. Pixel row 384
    // is then (384 - 42.67) / 2.1333 = 160.
    Application app(headlessWindow(1024, 768));
    EXPECT_EQ(app.metrics().designWidth, 480);
    EXPECT_NEAR(app.toStageX(0), 0.0, 1e-9);
    EXPECT_NEAR(app.toStageX(1024), 480.0, 1e-9);
    EXPECT_NEAR(app.toStageY(42.6667), 0.0, 1e-3);
    EXPECT_NEAR(app.toStageY(384), 160.0, 1e-9);
    EXPECT_NEAR(app.toStageY(768 - 42.6667), 320.0, 1e-3);
}

TEST(ApplicationTest, DrawsTheStageInsideTheLetterboxBands) {
    Application app(headlessWindow(1024, 768));  // bands of 42.67 pixels above and below
    app.stage()->setColor(0x2040FF);
    auto marker = Quad::create(10, 10, 0xFFFF00);
    marker->setPosition(470, 310);  // the stage's bottom-right corner
    app.stage()->addChild(marker);
    // Spans stage x 10 to 110, or pixels 21 to 235, so column 50 runs through it. In the bands
    // that column must stay black, which shows that drawing is clipped to the stage.
    auto beyond = Quad::create(100, 400, 0x00FF00);  // reaching past the stage above and below
    beyond->setPosition(10, -40);
    app.stage()->addChild(beyond);
    // No frame has been run yet: the capture draws the stage itself, and the statistics read below
    // belong to that drawing.
    const FrameCapture frame = app.captureFrame();
    EXPECT_EQ(frame.pixel(512, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(512, 748), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(50, 20), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(50, 748), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(50, 50), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(frame.pixel(512, 384), (Rgba{0x20, 0x40, 0xFF, 255}));
    // The marker covers pixels 1003 to 1024 across and 704 to 725 down, so this point is inside
    // it.
    EXPECT_EQ(frame.pixel(1015, 720), (Rgba{255, 255, 0, 255}));
    // Both plain quads go out in one draw call, and the stage's background is not counted among
    // the quads.
    EXPECT_EQ(std::pair(app.lastFrameStats().drawCalls, app.lastFrameStats().quads), std::pair(1, 2));
}

TEST(ApplicationTest, TheLeftMouseButtonIsATouchInStagePoints) {
    Application app(headlessWindow(1024, 768));
    auto button = Quad::create(100, 100);
    button->setPosition(190, 110);
    app.stage()->addChild(button);
    std::vector<std::string> heard;
    const Subscription subscription =
        button->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&](TouchEvent& event) {
            for (const auto& touch : event.getTouches(button.get())) {
                const Point p = touch->globalLocation();
                // Notes the phase as a number and the point rounded to whole stage units. In the
                // expected list 0 is the press, 1 the move and 3 the end. Rounding is needed
                // because a whole pixel such as 427 maps to 200.16.
                heard.push_back(std::to_string(static_cast<int>(touch->phase())) + " " +
                                std::to_string(static_cast<int>(std::lround(p.x))) + "," +
                                std::to_string(static_cast<int>(std::lround(p.y))));
            }
        });
    const auto mouse = [&](Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = which;
            event.button.x = x;
            event.button.y = y;
        }
        app.handleEvent(event);
    };
    // Stage point (200, 150) lies at pixel (426.67, 362.67) in the 2.1333 scaled viewport.
    mouse(SDL_MOUSEMOTION, 427, 363);                        // hovering is no touch
    mouse(SDL_MOUSEBUTTONDOWN, 427, 363, SDL_BUTTON_RIGHT);  // nor is the right button
    mouse(SDL_MOUSEBUTTONDOWN, 427, 363);
    mouse(SDL_MOUSEMOTION, 448, 384);
    // Ends the touch where it last was. The button release that follows finds no touch to end, so
    // it adds no entry and leaves none active.
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // the release happens elsewhere
    mouse(SDL_MOUSEBUTTONUP, 448, 384);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 200,150", "1 210,160", "3 210,160"}));
    EXPECT_EQ(app.stage()->activeTouchCount(), 0);
}

TEST(ApplicationTest, TheWheelPinchesAboutThePointerWithTwoFingersAndNeverPressesAButton) {
    Application app(headlessWindow(960, 640));  // two pixels per stage point
    auto map = Quad::create(480, 320);
    app.stage()->addChild(map);
    auto button = Button::create(nullptr);
    button->addChild(Quad::create(40, 40));
    button->setPosition(400, 0);
    app.stage()->addChild(button);
    int triggered = 0;
    const Subscription press = button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    std::vector<std::string> rounds;
    const Subscription subscription =
        map->addEventListener<TouchEvent>(TouchEvent::TOUCH, [&](TouchEvent& event) {
            std::string round;
            for (const auto& touch : event.getTouches(map.get())) {
                const Point p = touch->globalLocation();
                round += std::to_string(static_cast<int>(touch->phase())) + "@" +
                         std::to_string(static_cast<int>(std::lround(p.x))) + " ";
            }
            rounds.push_back(round);
        });
    const auto wheel = [&](int x, int y, int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        event.wheel.mouseX = x;
        event.wheel.mouseY = y;
        app.handleEvent(event);
    };
    // The two fingers start 40 points either side of the pointer, at 60 and 140. One notch spreads
    // them by a tenth to 56 and 144. They are then lifted one after the other: phase 2 marks the
    // finger that rests while its partner ends.
    wheel(200, 200, 1);  // stage point (100, 100); 80 points apart becomes 88
    EXPECT_EQ(rounds, (std::vector<std::string>{"0@60 0@140 ", "1@56 1@144 ", "2@56 3@144 ", "3@56 "}));
    EXPECT_EQ(app.stage()->activeTouchCount(), 0);
    rounds.clear();
    // Pixel (840, 40) is stage point (420, 20), in the middle of the button. Fingers 40 points to
    // either side would lie over the map, yet the map must hear nothing and the button must not
    // trigger.
    wheel(840, 40, -1);  // over the button
    EXPECT_TRUE(rounds.empty());
    EXPECT_EQ(triggered, 0);
}

TEST(ApplicationTest, AWindowOnTheDummyVideoDriverDrawsAndPresents) {
    ApplicationOptions options;
    options.windowWidth = 480;
    options.windowHeight = 320;
    // Presenting need not wait for a screen refresh in a test.
    options.vsync = false;
    Application app(options);
    EXPECT_FALSE(app.headless());
    EXPECT_EQ(app.metrics().designWidth, 480);
    app.stage()->setColor(0x336699);
    EXPECT_TRUE(app.runFrame());
    // The window has the stage's own size, so a pixel equals a stage point and there are no bands;
    // this one is the centre.
    EXPECT_EQ(app.captureFrame().pixel(240, 160), (Rgba{0x33, 0x66, 0x99, 255}));
}

TEST(ApplicationTest, CapturesTheHeadlessFrameAndWritesAPng) {
    Application app(headlessWindow(64, 32));
    app.stage()->setColor(0xFF8000);
    const FrameCapture frame = app.captureFrame();
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 32);
    EXPECT_EQ(frame.pixel(10, 10), (Rgba{255, 128, 0, 255}));

    const std::string path = std::string(VANTORRA_BINARY_DIR) + "/application-capture-test.png";
    frame.savePng(path);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // Stops the test here on failure, as the reads below need an open file.
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    SDL_RWread(file, signature, 1, sizeof signature);
    SDL_RWclose(file);
    // A PNG file opens with one byte outside ASCII and then the letters PNG, so the check starts
    // at index 1.
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    std::remove(path.c_str());

    // A path that can't be written must be reported by an exception, not passed over in silence.
    EXPECT_THROW(frame.savePng("/nonexistent-folder/x.png"), std::runtime_error);
}

}  // namespace
}  // namespace engine
