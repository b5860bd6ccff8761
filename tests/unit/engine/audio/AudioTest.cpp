#include <gtest/gtest.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../storage/TemporaryFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/FileSystem.h"
#include "support/DrainUntil.h"

namespace engine {
namespace {

using testing::drainUntil;

constexpr int kRate = 22050;

std::vector<std::int16_t> tone(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / kRate));
    }
    return samples;
}

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit WAV of a short tone.
std::string wavBytes(double seconds) {
    const auto samples = tone(seconds);
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2);  // PCM
    appendLittleEndian(bytes, 1, 2);  // mono
    appendLittleEndian(bytes, kRate, 4);
    appendLittleEndian(bytes, kRate * 2, 4);
    appendLittleEndian(bytes, 2, 2);
    appendLittleEndian(bytes, 16, 2);
    bytes += "data";
    appendLittleEndian(bytes, dataSize, 4);
    for (const auto sample : samples) {
        appendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

std::string mp3Bytes(double seconds) {
    auto samples = tone(seconds);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_init_params(lame);
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 * 2);
    int size = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                  buffer.data(), static_cast<int>(buffer.size()));
    size += lame_encode_flush(lame, buffer.data() + size, static_cast<int>(buffer.size()) - size);
    lame_close(lame);
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(size));
}

class AudioTest : public ::testing::Test {
protected:
    std::shared_ptr<Sound> load(const std::string& bytes) {
        std::string error;
        auto sound = Sound::fromBytes(device, bytes, &error);
        EXPECT_TRUE(sound) << error;
        return sound;
    }

    MainQueue queue;
    AudioDevice device{queue, {44100, 4, 512}};
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(AudioTest, SoundPlaysAndCompletesOnTheGameThreadOnly) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(wavBytes(0.05));
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->lengthSeconds(), 0.05, 0.01);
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

    testing::TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::write(folder / "win1.mp3", mp3).ok());
    std::string error;
    EXPECT_TRUE(Sound::fromFile(device, folder / "win1.mp3", &error)) << error;
    EXPECT_FALSE(Sound::fromFile(device, folder / "missing.mp3", &error));
    EXPECT_NE(error.find("missing.mp3"), std::string::npos) << error;
}

TEST_F(AudioTest, BytesThatAreNoSoundAreAClearError) {
    const std::string bad[] = {
        "",
        "hello, not a sound",
        std::string("RIFF\x10\x00\x00\x00WAVEfmt ", 16),
        wavBytes(0.05).substr(0, 50),
        std::string(4096, '\xff'),
        std::string("ID3\x04\x00\x00\x00\x00\x00\x7f", 10),
    };
    for (const auto& bytes : bad) {
        std::string error;
        const auto sound = Sound::fromBytes(device, bytes, &error);
        if (!sound) {
            EXPECT_FALSE(error.empty());
        } else {
            sound->play();  // whatever a lenient decoder made of it must still be playable
        }
    }
}

TEST_F(AudioTest, StoppedChannelsNeverComplete) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(wavBytes(2.0));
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
    const auto marker = load(wavBytes(0.02));
    auto last = marker->play();
    ASSERT_TRUE(last);
    bool markerDone = false;
    last->onComplete(owner, [&] { markerDone = true; });
    ASSERT_TRUE(drainUntil(queue, [&] { return markerDone; }));
    EXPECT_EQ(completions, 0);
}

TEST_F(AudioTest, NoChannelWhenAllAreBusyAndVolumeIsClamped) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(wavBytes(2.0));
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
    playing[2].stop();
    EXPECT_TRUE(sound->play(1.0)) << "a stopped channel is free again";
    device.stopAll();
}

TEST_F(AudioTest, ReusedChannelCompletesEachPlayOnceAndInTurn) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto shortSound = load(wavBytes(0.02));
    const auto longSound = load(wavBytes(2.0));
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
    EXPECT_EQ(order, std::vector<std::string>(4, "short"));
    for (int i = 4; i < 8; ++i) {
        EXPECT_TRUE(channels[i].isPlaying()) << "a late report must not end the play that took its channel";
    }
    device.stopAll();
    queue.drain();
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(AudioTest, DeadOwnerHearsNothingAndClosedDeviceRefusesQuietly) {
    ASSERT_TRUE(device.isOpen()) << device.error();
    const auto sound = load(wavBytes(0.02));
    ASSERT_TRUE(sound);
    auto shortLived = std::make_shared<int>(0);
    bool called = false;
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    channel->onComplete(shortLived, [&] { called = true; });
    shortLived.reset();
    ASSERT_TRUE(drainUntil(queue, [&] { return !channel->isPlaying(); }));
    EXPECT_FALSE(called);

    LogCapture log;
    AudioDevice second(queue);
    EXPECT_FALSE(second.isOpen()) << "one device at a time";
    std::string error;
    EXPECT_FALSE(Sound::fromBytes(second, wavBytes(0.02), &error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioDeviceTest, SoundsOutliveTheirDeviceHarmlessly) {
    MainQueue queue;
    std::shared_ptr<Sound> sound;
    std::optional<SoundChannel> channel;
    {
        AudioDevice device(queue);
        ASSERT_TRUE(device.isOpen()) << device.error();
        sound = Sound::fromBytes(device, wavBytes(1.0));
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
