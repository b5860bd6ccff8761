#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SizedTexture : public Texture {
public:
    float width() const override { return 20.0f; }
    float height() const override { return 10.0f; }
};

std::vector<std::shared_ptr<Texture>> frames(int count) {
    std::vector<std::shared_ptr<Texture>> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(std::make_shared<SizedTexture>());
    }
    return result;
}

// A clip driven by a juggler at the 60 Hz logic step, counting its complete events.
struct PlayingClip {
    PlayingClip(int frameCount, double fps, bool loop) : clip(MovieClip::create(frames(frameCount), fps)) {
        clip->setLoop(loop);
        juggler.addWeak(clip);
        completions = clip->addEventListener(Event::COMPLETE, [this](Event&) { ++completed; });
        clip->play();
    }
    void runSteps(int steps) {
        for (int i = 0; i < steps; ++i) {
            juggler.advanceTime(kFrame);
        }
    }

    Juggler juggler;
    std::shared_ptr<MovieClip> clip;
    Subscription completions;
    int completed = 0;
};

TEST(MovieClipTest, ShowsEachFrameForOneFrameLengthOnTheLogicClock) {
    const struct {
        double fps;
        int steps;
        int expectedFrame;
    } cases[] = {
        {10, 0, 0},  {10, 5, 0},  {10, 6, 1},   // a frame of 0.1 s lasts six steps
        {10, 17, 2}, {10, 18, 0},               // three frames loop after 0.3 s
        {30, 1, 0},  {30, 2, 1},  {30, 61, 0},  // 30 fps: two steps a frame; frame 30 is frame 0 again
        {60, 1, 1},  {60, 3, 0},
    };
    for (const auto& c : cases) {
        PlayingClip playing(3, c.fps, true);
        playing.runSteps(c.steps);
        EXPECT_EQ(playing.clip->currentFrame(), c.expectedFrame)
            << c.fps << " fps after " << c.steps << " steps";
    }
}

TEST(MovieClipTest, AClipPlayedOnceCompletesAfterItsLastFrameAndStaysThere) {
    PlayingClip playing(3, 10, false);  // the chest lid: three frames at 10 fps, once
    playing.runSteps(17);
    EXPECT_EQ(playing.clip->currentFrame(), 2);
    EXPECT_EQ(playing.completed, 0);
    playing.runSteps(1);  // 0.3 s: the last frame has shown its full time
    EXPECT_EQ(playing.completed, 1);
    EXPECT_FALSE(playing.clip->isPlaying());
    playing.runSteps(60);
    EXPECT_EQ(playing.clip->currentFrame(), 2);
    EXPECT_EQ(playing.completed, 1);

    playing.clip->stop();  // rewinds; play starts over
    EXPECT_EQ(playing.clip->currentFrame(), 0);
    playing.clip->play();
    playing.runSteps(18);
    EXPECT_EQ(playing.completed, 2);
}

TEST(MovieClipTest, ALoopingClipCompletesEveryRoundAndPausingHoldsItsFrame) {
    PlayingClip playing(2, 20, true);  // 0.1 s a round
    playing.runSteps(30);
    EXPECT_EQ(playing.completed, 5);
    playing.clip->pause();
    const int held = playing.clip->currentFrame();
    playing.runSteps(100);
    EXPECT_EQ(playing.clip->currentFrame(), held);
    EXPECT_EQ(playing.completed, 5);
}

TEST(MovieClipTest, AHugeStepOfALoopingClipEndsAtOnce) {
    PlayingClip playing(3, 10, true);
    playing.juggler.advanceTime(3000.15);  // ten thousand rounds and a frame and a half
    EXPECT_EQ(playing.clip->currentFrame(), 1);
    EXPECT_EQ(playing.completed, 1);
}

TEST(MovieClipTest, TheCompleteListenerMayReleaseTheClipAndTheJugglerLetsGo) {
    // The button sheen: played once, taken out of its node and dropped when it completes.
    Juggler juggler;
    auto node = Sprite::create();
    auto sheen = MovieClip::create(frames(21), 30);
    sheen->setLoop(false);
    node->addChild(sheen);
    juggler.addWeak(sheen);
    const Subscription done = sheen->addEventListener(
        Event::COMPLETE, [](Event& event) { event.currentTargetAs<MovieClip>()->removeFromParent(true); });
    sheen->play();
    const std::weak_ptr<MovieClip> watch = sheen;
    sheen.reset();
    for (int i = 0; i < 41; ++i) {
        juggler.advanceTime(kFrame);
    }
    EXPECT_FALSE(watch.expired());
    juggler.advanceTime(kFrame);  // 42 steps = 21 frames of 1/30 s
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(node->numChildren(), 0);
    juggler.advanceTime(kFrame);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(MovieClipTest, FramesAndRatesOutOfRangeAreHarmless) {
    auto empty = MovieClip::create({}, 10);
    empty->play();
    empty->advanceTime(1.0);
    empty->setCurrentFrame(3);
    EXPECT_EQ(empty->currentFrame(), 0);

    auto clip = MovieClip::create(frames(4), 0);  // no rate: stands still
    clip->play();
    clip->advanceTime(5.0);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->setCurrentFrame(9);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->setCurrentFrame(-2);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_EQ(clip->width(), 20.0f);
}

}  // namespace
}  // namespace engine
