/*
 * Runs a real spin sound beside the reels and checks that the third reel, not the first two, ends
 * it 0.3 s into its settle. The reels move by world.advance(), while the sound plays on its own in
 * real time, so only a stop by the reel can silence it during the test.
 */
#include <gtest/gtest.h>

#include "Assets.h"
#include "SlotMachine/StandInSlotMachine.h"
#include "SlotMachine/Wheel.h"
#include "SlotMachine/WheelManager.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "UserInfo.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "scene/SlotMachine/ReelFixture.h"
#include "support/AssetGameServices.h"

namespace {

// The spin sound plays on the dummy audio driver in real time, far longer than the test takes.
TEST(WheelSpinSoundTest, TheThirdReelStopsTheSpinSoundThreeTenthsIntoItsSettle) {
    asset_testing::AssetGameServices world;
    ASSERT_TRUE(world.audio.isOpen()) << world.audio.error();
    Assets::init({});
    Assets::manager()->addSound("spin",
                                engine::Sound::fromBytes(world.audio, engine::testing::mp3Bytes(5.0)));
    UserInfo::getInstance().setSoundEnabled(true);

    const auto owner = std::make_shared<StandInSlotMachine>(std::vector<std::int64_t>{10},
                                                            std::vector<std::shared_ptr<ItemData>>{});
    const auto window = WheelManager::create({ReelFixture::symbol(1), ReelFixture::symbol(2)});
    window->delegate = owner;
    world.stage->addChild(window);
    window->spinWheels();
    window->setStopItems(1, 2, 1, 2, 1, 2, 1, 2, 1);
    // A reference, so the assignment below fills the singleton's soundSpin, the sound that the
    // third reel stops.
    auto& spinSound = SlotMachineSingleton::getInstance().soundSpin;
    spinSound = SoundPlayer::playEffect("spin");
    ASSERT_TRUE(spinSound && spinSound->isPlaying());

    // Ends when the third reel begins to settle, or after 600 frames, which the next check would
    // notice.
    for (int frame = 0; frame < 600 && !window->wheels()[2]->allowNextWheelToStop(); ++frame) {
        world.advance(ReelFixture::kFrame);
    }
    ASSERT_TRUE(window->wheels()[2]->allowNextWheelToStop());
    EXPECT_TRUE(window->wheels()[1]->allowNextWheelToStop());
    world.advance(0.28);
    EXPECT_TRUE(spinSound->isPlaying()) << "reels 1 and 2 leave it playing";
    // 0.32 s into the settle, just past the three tenths. The 0.4 s below leads to 0.72 s, just
    // past the report at 0.71 s.
    world.advance(0.04);
    EXPECT_FALSE(spinSound->isPlaying());
    EXPECT_EQ(owner->lastWheelStoppedCalls, 0);
    world.advance(0.4);
    EXPECT_EQ(owner->lastWheelStoppedCalls, 1);
    window->destroy();
}

}  // namespace
