/*
 * Checks the order of work inside one frame step, recording each stage in a list, and that posted
 * tasks wait for a separate drain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameStep.h"
#include "engine/display/Sprite.h"

namespace engine {
namespace {

TEST(FrameStepTest, StepsTheHookThenTheJugglerThenTheEnterFrameEventAndDrainsOnlyWhenAsked) {
    MainQueue queue;
    Juggler juggler;
    const auto stage = Stage::create(480.0f, 320.0f);
    const auto listener = Sprite::create();
    stage->addChild(listener);
    FrameStep frame(queue, juggler, stage);

    std::vector<std::string> order;
    frame.setHook([&](double seconds) { order.push_back("hook " + std::to_string(seconds)); });
    juggler.delayedCall({}, 0.0, [&] { order.push_back("juggler"); });
    const Subscription enterFrame =
        listener->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("enter frame"); });
    // Posted before the step yet missing from the list after it: step leaves the queue alone, and
    // drainQueue runs the task and returns 1, the number run.
    queue.post([&] { order.push_back("task"); });

    frame.step(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"hook 0.500000", "juggler", "enter frame"}));
    EXPECT_EQ(frame.drainQueue(), 1u);
    EXPECT_EQ(order.back(), "task");
}

}  // namespace
}  // namespace engine
