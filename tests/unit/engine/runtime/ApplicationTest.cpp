/*
 * Runs an Application in headless mode and checks its loop, focus handling, coordinate mapping and
 * frame capture. Tests install hooks that record what the loop calls, then drive it with runFor,
 * run or events passed to handleEvent. The hooks capture locals by reference, so those locals must
 * live as long as the loop runs.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/runtime/Application.h"

namespace engine {
namespace {

ApplicationOptions headlessWindow(int width = 960, int height = 540) {
    ApplicationOptions options;
    options.headless = true;
    options.windowWidth = width;
    options.windowHeight = height;
    return options;
}

// The union is zeroed first so that the fields not set here hold no stray values.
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
            // The text is built when the task runs, not here. It still reads 3, because the queue
            // is drained before step 4 raises the count.
            app.mainQueue().post([&] { order.push_back("task after step " + std::to_string(steps)); });
        }
        order.push_back("step " + std::to_string(steps));
    };
    app.setHooks(hooks);
    app.mainQueue().post([&] { order.push_back("task"); });

    app.runFor(1.0);
    EXPECT_EQ(steps, 60);
    EXPECT_NEAR(app.clock().seconds(), 1.0, 1e-9);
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

    app.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already in the background
    EXPECT_FALSE(app.active());
    app.runFor(0.5);
    EXPECT_EQ(steps, 0);

    app.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    app.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    app.runFor(0.5);
    // Half a second at 60 steps per second is 30: the half second spent in the background is not
    // made up.
    EXPECT_EQ(steps, 30);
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
    // Pushed before run, which has nothing else here to end it. Zero steps shows that the event is
    // handled before the first step.
    SDL_PushEvent(&quit);
    app.run();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(steps, 0);
}

TEST(ApplicationTest, MapsWindowPixelsToStagePointsThroughTheLetterbox) {
    Application app(headlessWindow(1024, 768));
    EXPECT_EQ(app.metrics().designWidth, 480);
    EXPECT_NEAR(app.toStageX(0), 0.0, 1e-9);
    EXPECT_NEAR(app.toStageX(1024), 480.0, 1e-9);
    // The stage is 480 wide, so the scale is 1024 / 480 = 2.1333. Its 320 points of height take
    // 682.667 pixels, and the remaining 85.333 split into bars of 42.667 above and below.
    EXPECT_NEAR(app.toStageY(42.6667), 0.0, 1e-3);
    EXPECT_NEAR(app.toStageY(384), 160.0, 1e-9);
    EXPECT_NEAR(app.toStageY(768 - 42.6667), 320.0, 1e-3);
}

TEST(ApplicationTest, CapturesTheHeadlessFrameAndWritesAPng) {
    Application app(headlessWindow(64, 32));
    ApplicationHooks hooks;
    hooks.draw = [](RenderTarget& target) { target.clear(1.0f, 0.5f, 0.0f); };
    app.setHooks(hooks);
    const FrameCapture frame = app.captureFrame();
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 32);
    // Green 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(frame.pixel(10, 10), (Rgba{255, 128, 0, 255}));

    const std::string path = std::string(VANTORRA_BINARY_DIR) + "/application-capture-test.png";
    frame.savePng(path);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    SDL_RWread(file, signature, 1, sizeof signature);
    SDL_RWclose(file);
    // A PNG file starts with a non-text byte followed by the letters PNG, so the check begins at
    // index 1.
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    std::remove(path.c_str());

    EXPECT_THROW(frame.savePng("/nonexistent-folder/x.png"), std::runtime_error);
}

}  // namespace
}  // namespace engine
