/*
 * Plays real sounds through an audio device and checks loading, channels and completion reports. A
 * sound is made from MP3 bytes or a file, playing it yields a channel if one is free, and the end
 * of a play is posted to the main queue, so callbacks run only when the test drains it. Most
 * waiting is therefore done by draining until a flag or count changes. Only one device can be open
 * at a time, which the fixture's device takes up for the length of a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../assets/AssetFixtures.h"
#include "../storage/TemporaryFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mp3Probe.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

using testing::drainUntil;
using testing::mp3Bytes;
using testing::wavBytes;

class AudioTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot return from a function with a result. A failed load comes
    // back as null, so callers assert on the pointer before they play it.
    std::shared_ptr<Sound> load(const std::string& bytes) {
        std::string error;
        auto sound = Sound::fromBytes(device, bytes, &error);
        EXPECT_TRUE(sound) << error;
        return sound;
    }

    MainQueue queue;
    // Four mixing channels, a number that the tests filling every channel rely on. The device is
    // declared after the queue it posts to, so it is destroyed first.
    AudioDevice device{queue, {44100, 4, 512}};
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(AudioTest, SoundPlaysAndCompletesOnTheGameThreadOnly) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(mp3Bytes(0.05));
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->lengthSeconds(), 0.1, 0.06) << "an MP3 encoder pads a little";
    auto channel = sound->play(0, 2, 0.5);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->volume(), 0.5);
    int completions = 0;
    std::thread::id thread;
    channel->onComplete(owner, [&] {
        ++completions;
        thread = std::this_thread::get_id();
    });
    // The callback can run only inside this drain, on the test's own thread, which is what the
    // recorded thread id confirms.
    ASSERT_TRUE(drainUntil(queue, [&] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->volume(), 0.0);
    channel->stop();  // after the end: nothing happens
}

TEST_F(AudioTest, Mp3BytesAndFilesDecode) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const std::string mp3 = mp3Bytes(0.3);
    const auto sound = load(mp3);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->lengthSeconds(), 0.3, 0.1);
    // The probe's figure is an upper bound worked out from the bytes alone, so the decoded length
    // must not exceed it.
    EXPECT_LE(sound->lengthSeconds(), Mp3Probe::of(mp3).longestSeconds());

    testing::TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::write(folder / "win1.mp3", mp3).ok());
    std::string error;
    EXPECT_TRUE(Sound::fromFile(device, folder / "win1.mp3", &error)) << error;
    EXPECT_FALSE(Sound::fromFile(device, folder / "missing.mp3", &error));
    EXPECT_NE(error.find("missing.mp3"), std::string::npos) << error;
}

// The header of a WAV that claims 2.5 GB of samples, followed by a few real ones: the decoder
// would allocate for the claim.
std::string hugeWavClaim() {
    // 0.0015 seconds at 22,050 samples a second makes 33 samples, a file of 44 + 66 = 110 bytes.
    // Cutting it to 77 leaves the 44-byte header and 33 bytes of samples.
    std::string bytes = wavBytes(0.0015);
    bytes.resize(77, '\x01');
    const std::uint32_t claimed = 0xA0000000;
    for (int i = 0; i < 4; ++i) {
        // The length of the data chunk sits at bytes 40 to 43, lowest byte first, so the claim is
        // written as 00 00 00 A0.
        bytes[40 + i] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST_F(AudioTest, OnlyMp3sWithinTheDecodedLimitReachTheDecoder) {
    // A closed device refuses every sound as well, so without this the refusals below could come
    // from the wrong cause.
    ASSERT_TRUE(device.isOpen()) << device.error();
    // Eight minutes of the smallest frames there are (24 ms of MPEG-2 at 8 kbit/s in 24 bytes).
    std::string eightMinutes;
    // 20,000 frames of 24 ms are 480 seconds, yet they take only 480,000 bytes. The limit thus has
    // to be judged by the decoded size, not by the size of the file.
    for (int i = 0; i < 20000; ++i) {
        eightMinutes += std::string("\xFF\xF3\x14\xC0", 4) + std::string(20, '\0');
    }
    // Each reason is a part of the expected message. In the first ID3 row the size byte 0x7f is
    // 127, and with the 10-byte tag header that makes 137 bytes, more than the 10 present. The
    // second tag is empty, so the search for a frame goes on at byte 10 and meets the WAV. Those
    // strings hold zero bytes and need their length given.
    const struct {
        std::string bytes;
        std::string reason;
    } refused[] = {
        {"", "a sound of no bytes"},
        {"hello, not a sound", "not an MP3 sound: no MP3 frame header at byte 0"},
        {hugeWavClaim(), "not an MP3 sound: no MP3 frame header at byte 0"},
        {wavBytes(0.05), "not an MP3 sound"},
        {testing::pngBytes(2, 2), "not an MP3 sound"},
        {std::string(4096, '\xff'), "not an MP3 sound"},
        {std::string("ID3\x04\x00\x00\x00\x00\x00\x7f", 10), "an ID3 tag of 137 bytes in 10"},
        {std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + wavBytes(0.05),
         "no MP3 frame header at byte 10"},
        {eightMinutes, "an MP3 that could decode to 80 MB, more than the 64 MB a sound may take"},
    };
    for (const auto& [bytes, reason] : refused) {
        std::string error;
        EXPECT_FALSE(Sound::fromBytes(device, bytes, &error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST_F(AudioTest, StoppedChannelsNeverComplete) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    // Long enough that no play should reach its own end before it is stopped, since a natural end
    // would rightly count as a completion.
    const auto sound = load(mp3Bytes(2.0));
    ASSERT_TRUE(sound);
    int completions = 0;
    auto one = sound->play();
    auto two = sound->play();
    auto three = sound->play();
    ASSERT_TRUE(one && two && three);
    for (auto* channel : {&*one, &*two, &*three}) {
        channel->onComplete(owner, [&] { ++completions; });
    }
    one->stop();
    EXPECT_FALSE(one->isPlaying());
    EXPECT_TRUE(two->isPlaying());
    device.stopAll();
    EXPECT_FALSE(two->isPlaying());
    EXPECT_FALSE(three->isPlaying());

    // A short play after them proves every earlier report has been drained.
    const auto marker = load(mp3Bytes(0.02));
    auto last = marker->play();
    ASSERT_TRUE(last);
    bool markerDone = false;
    last->onComplete(owner, [&] { markerDone = true; });
    ASSERT_TRUE(drainUntil(queue, [&] { return markerDone; }));
    EXPECT_EQ(completions, 0);
}

TEST_F(AudioTest, NoChannelWhenAllAreBusyAndVolumeIsClamped) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(mp3Bytes(2.0));
    ASSERT_TRUE(sound);
    std::vector<SoundChannel> playing;
    for (int i = 0; i < 4; ++i) {
        auto channel = sound->play();
        ASSERT_TRUE(channel) << i;
        playing.push_back(*channel);
    }
    EXPECT_FALSE(sound->play()) << "four mixing channels, four sounds playing";
    EXPECT_FALSE(sound->play(5.0)) << "a start past the end plays nothing";

    playing[0].setVolume(1.7);
    EXPECT_DOUBLE_EQ(playing[0].volume(), 1.0);
    playing[1].setVolume(-1);
    EXPECT_DOUBLE_EQ(playing[1].volume(), 0.0);
    // Frees exactly one of the four channels, so the play below can succeed only by taking that
    // one.
    playing[2].stop();
    EXPECT_TRUE(sound->play(1.0)) << "a stopped channel is free again";
    device.stopAll();
}

TEST_F(AudioTest, ReusedChannelCompletesEachPlayOnceAndInTurn) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto shortSound = load(mp3Bytes(0.02));
    const auto longSound = load(mp3Bytes(2.0));
    ASSERT_TRUE(shortSound && longSound);
    std::vector<std::string> order;
    std::vector<SoundChannel> channels;
    // Fill every channel with short plays, then wait (without draining) for all of them to end.
    for (int i = 0; i < 4; ++i) {
        auto channel = shortSound->play();
        ASSERT_TRUE(channel);
        channel->onComplete(owner, [&order] { order.push_back("short"); });
        channels.push_back(*channel);
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits on the count of pending tasks instead of draining, since draining would deliver the
    // reports before the channels are reused. The time limit turns a missing report into a failure
    // rather than a hang.
    while (queue.pending() < 4 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(queue.pending(), 4u);
    // Every channel is free again, so the long plays take over channels whose reports still wait.
    for (int i = 0; i < 4; ++i) {
        auto channel = longSound->play();
        ASSERT_TRUE(channel);
        channel->onComplete(owner, [&order] { order.push_back("long"); });
        channels.push_back(*channel);
    }
    queue.drain();
    queue.drain();
    // Only the short plays have been reported. A late report credited to the new play on its
    // channel would add "long" here, and one delivered twice would make the list longer than four.
    EXPECT_EQ(order, std::vector<std::string>(4, "short"));
    for (int i = 4; i < 8; ++i) {
        EXPECT_TRUE(channels[i].isPlaying()) << "a late report must not end the play that took its channel";
    }
    device.stopAll();
    queue.drain();
    // The long plays were stopped, not finished, so draining after stopAll adds nothing.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(AudioTest, DeadOwnerHearsNothingAndClosedDeviceRefusesQuietly) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(mp3Bytes(0.02));
    ASSERT_TRUE(sound);
    auto shortLived = std::make_shared<int>(0);
    bool called = false;
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    channel->onComplete(shortLived, [&] { called = true; });
    // The owner goes before the queue is drained, so the report finds it expired. The channel
    // still turns to not playing, which gives the wait below something to watch.
    shortLived.reset();
    ASSERT_TRUE(drainUntil(queue, [&] { return !channel->isPlaying(); }));
    EXPECT_FALSE(called);

    LogCapture log;
    AudioDevice second(queue);
    EXPECT_FALSE(second.isOpen()) << "one device at a time";
    std::string error;
    EXPECT_FALSE(Sound::fromBytes(second, mp3Bytes(0.02), &error));
    EXPECT_FALSE(error.empty());
}

// Stands outside the fixture because that would keep its own device open. The sound and the
// channel are declared before the inner scope, so they are still held when the device is
// destroyed, and using them must then do nothing.
TEST(AudioDeviceTest, SoundsOutliveTheirDeviceHarmlessly) {
    MainQueue queue;
    std::shared_ptr<Sound> sound;
    std::optional<SoundChannel> channel;
    {
        AudioDevice device(queue);
        ASSERT_TRUE(device.isOpen()) << device.error();
        sound = Sound::fromBytes(device, mp3Bytes(1.0));
        ASSERT_TRUE(sound);
        channel = sound->play();
        ASSERT_TRUE(channel);
    }
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(sound->play());
    channel->stop();
    queue.drain();
}

}  // namespace
}  // namespace engine
