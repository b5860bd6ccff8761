/*
 * Checks how SoundPlayer starts, stops and lists one-shot effects and loops. Every test gets its
 * own AssetGameServices and two short packaged sounds. Two kinds of time are in play: drainUntil
 * waits for a pass to end in real time, while advance moves the manual clock that fades follow.
 * Results are read from the two channel lists and from the record of the active loop. The sound
 * switch in UserInfo gates the player, so it is turned on before each test body.
 */
#include <gtest/gtest.h>

#include "Assets.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundTrackDefinition.h"
#include "UserInfo.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "support/AssetGameServices.h"

namespace {

using asset_testing::AssetGameServices;

// The player on the dummy audio driver: sounds play in real time on SDL's audio thread, so passes
// are kept short; fades run on the manual clock.
class SoundPlayerTest : public ::testing::Test {
protected:
    // If the audio device did not open, the ASSERT leaves SetUp and GoogleTest skips the test
    // body. Assets::init runs before packaged() because that helper adds to the manager held by
    // Assets.
    void SetUp() override {
        ASSERT_TRUE(services.audio.isOpen()) << services.audio.error();
        Assets::init({});
        packaged("thud", 0.05);
        packaged("water_fountain", 0.08);
        UserInfo::getInstance().setSoundEnabled(true);
    }

    std::shared_ptr<engine::Sound> sound(double seconds) const {
        return engine::Sound::fromBytes(services.audio, engine::testing::mp3Bytes(seconds));
    }
    void packaged(const std::string& name, double seconds) {
        Assets::manager()->addSound(name, sound(seconds));
    }

    SoundPlayer& player() { return SoundPlayer::getInstance(); }
    // Dereferences activeLoop without a check, so the named loop must be running. The channel
    // comes back as a copy, which lets a test keep one pass's channel and compare it with a later
    // one.
    engine::SoundChannel loopChannel(const std::string& name) { return player().activeLoop(name)->channel; }

    AssetGameServices services;
};

TEST_F(SoundPlayerTest, EffectsPlayWhileSoundIsOnAndLeaveTheListWhenDone) {
    UserInfo::getInstance().setSoundEnabled(false);
    EXPECT_EQ(SoundPlayer::playEffect("thud"), std::nullopt);
    EXPECT_TRUE(player().SoundChannels().empty());

    UserInfo::getInstance().setSoundEnabled(true);
    // With sound on, an empty or unknown name still yields no channel, so callers must test the
    // result.
    EXPECT_EQ(SoundPlayer::playEffect(""), std::nullopt);
    EXPECT_EQ(SoundPlayer::playEffect("no_such_sound"), std::nullopt);
    const auto channel = SoundPlayer::playEffect("thud");
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
    EXPECT_EQ(player().SoundChannels().size(), 1u);
    // The list empties only after the 0.05 s pass has really ended, hence a wait instead of a
    // clock step.
    ASSERT_TRUE(services.drainUntil([this] { return player().SoundChannels().empty(); }));

    const auto stopped = SoundPlayer::playEffect("thud");
    // An explicit stop takes the channel off the list at once. The nullopt call below shows that a
    // result of playEffect can be passed on even when nothing was played.
    SoundPlayer::stopSoundChannel(stopped);
    SoundPlayer::stopSoundChannel(std::nullopt);
    EXPECT_FALSE(stopped->isPlaying());
    EXPECT_TRUE(player().SoundChannels().empty());
}

TEST_F(SoundPlayerTest, TheOpenMachinesOwnSoundComesBeforeThePackagedOneUntilTheMachineIsLeft) {
    auto& machine = SlotMachineSingleton::getInstance();
    const auto own = sound(0.05);
    machine.assetManager().addSound("thud", own);
    // The definition drops the suffix, so its first sound is "thud", the same name under which the
    // machine's own asset manager holds `own`.
    machine.soundtrack = std::make_shared<SoundTrackDefinition>(
        7, "thud.mp3", "", "", "", std::vector<std::string>{}, std::vector<std::string>{}, false);
    player().PlayLoopingSound("thud");
    ASSERT_NE(player().activeLoop("thud"), nullptr);
    EXPECT_EQ(player().activeLoop("thud")->sound, own);
    player().StopLoopingSound("thud", 0);

    // Leaving the machine makes the same name resolve to the packaged sound on the next start.
    machine.clearOut();
    player().PlayLoopingSound("thud");
    EXPECT_EQ(player().activeLoop("thud")->sound, Assets::manager()->sound("thud"));
}

TEST_F(SoundPlayerTest, LoopsStartEachPassAfreshAtTheLoopVolume) {
    player().SetLoopingSoundVolume("water_fountain", 0);
    player().PlayLoopingSound("water_fountain");
    const auto first = loopChannel("water_fountain");
    EXPECT_DOUBLE_EQ(first.volume(), 0.0) << "a volume set before the loop starts it silent";

    player().SetLoopingSoundVolume("water_fountain", 0.5);
    // The new volume need not apply instantly, but it has to be reached within 0.2 s of clock
    // time.
    services.advance(0.2);
    EXPECT_NEAR(loopChannel("water_fountain").volume(), 0.5, 1e-3);

    // Each pass runs on a new channel, so a channel different from `first` proves that the loop
    // has gone round.
    ASSERT_TRUE(services.drainUntil([&] { return !(loopChannel("water_fountain") == first); }));
    EXPECT_NEAR(loopChannel("water_fountain").volume(), 0.5, 1e-3)
        << "the next pass at the volume of that moment";
    EXPECT_EQ(player().LoopingSoundChannels(),
              std::vector<engine::SoundChannel>{loopChannel("water_fountain")})
        << "a finished pass leaves the loop list";
}

TEST_F(SoundPlayerTest, StartingALoopTwiceStopsTheFirstChannel) {
    player().PlayLoopingSound("water_fountain");
    const auto first = loopChannel("water_fountain");
    // The second start replaces the first instead of layering over it, which leaves one channel in
    // the list.
    player().PlayLoopingSound("water_fountain");
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(player().LoopingSoundChannels(),
              std::vector<engine::SoundChannel>{loopChannel("water_fountain")});
}

TEST_F(SoundPlayerTest, AFadedLoopEndsWithItsPassAndDoesNotStartAgain) {
    // Two seconds of real time keep the pass from ending by itself while the fade is checked.
    packaged("long_loop", 2.0);
    player().PlayLoopingSound("long_loop");
    const auto channel = loopChannel("long_loop");
    player().StopLoopingSound("long_loop");
    // The loop stops being active as soon as the fade begins, although its channel is still
    // sounding.
    EXPECT_EQ(player().activeLoop("long_loop"), nullptr);
    services.advance(0.5);
    // The default fade takes one second, so at 0.5 s the volume is (1 - 0.5) squared, or 0.25. The
    // further 0.6 s goes past its end.
    EXPECT_NEAR(channel.volume(), 0.25, 0.02) << "half-way through the quadratic fade";
    services.advance(0.6);
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_TRUE(player().LoopingSoundChannels().empty());

    // A short pass that ends during its fade is not followed by another.
    player().PlayLoopingSound("thud");
    const auto shortPass = loopChannel("thud");
    player().StopLoopingSound("thud");
    ASSERT_TRUE(services.drainUntil([&] { return !shortPass.isPlaying(); }));
    services.advance(1.1);
    EXPECT_EQ(player().activeLoop("thud"), nullptr);
    EXPECT_TRUE(player().LoopingSoundChannels().empty());
}

TEST_F(SoundPlayerTest, AfterTheNameCacheIsResetAStopOfTheLoopIsIgnored) {
    player().PlayLoopingSound("water_fountain");
    player().ResetSoundDictionary();
    // After the reset the name no longer leads the stop to the loop, while activeLoop still finds
    // it. A name that was never played is ignored in the same way.
    player().StopLoopingSound("water_fountain", 0);
    ASSERT_NE(player().activeLoop("water_fountain"), nullptr);
    EXPECT_TRUE(loopChannel("water_fountain").isPlaying());
    player().StopLoopingSound("never_played", 0);
}

TEST_F(SoundPlayerTest, SwitchingSoundOffStopsEveryChannelAndEmptiesBothLists) {
    player().PlayLoopingSound("water_fountain");
    const auto loop = loopChannel("water_fountain");
    const auto effect = SoundPlayer::playEffect("thud");
    // Nothing stops the channels directly here: the change of the setting alone has to reach the
    // player and silence loop and effect alike.
    UserInfo::getInstance().setSoundEnabled(false);
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(player().SoundChannels().empty());
    EXPECT_TRUE(player().LoopingSoundChannels().empty());
    services.advance(0.3);
    EXPECT_TRUE(player().LoopingSoundChannels().empty()) << "a stopped loop never restarts";

    UserInfo::getInstance().setSoundEnabled(true);
    EXPECT_TRUE(player().LoopingSoundChannels().empty()) << "switching on starts nothing by itself";
    player().PlayLoopingSound("water_fountain");
    EXPECT_EQ(player().LoopingSoundChannels().size(), 1u);
    player().StopLoopingSoundChannels();
    EXPECT_TRUE(player().LoopingSoundChannels().empty());
}

}  // namespace
