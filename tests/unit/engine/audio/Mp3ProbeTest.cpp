/*
 * Checks how Mp3Probe::of turns raw bytes into either a refusal text or a run of frames with a
 * count, a length in seconds and a number of skipped bytes. The input is mostly built by hand from
 * header and frames, so the expected numbers can be worked out from the bytes. Output of an
 * encoder, taken from mp3Bytes, is held to bounds instead. ID3v2 tags in front do not count as
 * skipped, while foreign bytes after the first frame do.
 */
#include <gtest/gtest.h>

#include <string>

#include "../assets/AssetFixtures.h"
#include "engine/audio/Mp3Probe.h"

namespace engine {
namespace {

using testing::mp3Bytes;

// A frame header of MPEG-2 layer III, mono, 22,050 samples a second: 576 samples in 104 bytes at
// bit-rate index 4 (32 kbit/s); `second` and `third` are the header's second and third bytes.
std::string header(unsigned char second = 0xF3, unsigned char third = 0x40) {
    // The casts are needed because braces refuse to narrow a non-constant unsigned char to a
    // signed char. The top two bits of 0xC0 make the frame mono.
    return std::string{'\xFF', static_cast<char>(second), static_cast<char>(third), '\xC0'};
}

std::string frames(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // 4 header bytes and 100 zeros give the 104 bytes of a frame: 72 * 32,000 / 22,050 =
        // 104.49, rounded down. Zeros hold no sync bits, so nothing inside the frame looks like
        // another header.
        bytes += header() + std::string(100, '\0');
    }
    return bytes;
}

constexpr double kFrameSeconds = 576.0 / 22050;

TEST(Mp3ProbeTest, OnlyFramesLikeTheFirstAreKeptForTheDecoder) {
    // The explicit length keeps the zero bytes, at which the literal would otherwise end. Its last
    // byte gives the tag's size, 10, matching the ten 'x' behind it.
    const std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x0a", 10) + std::string(10, 'x');
    const std::string id3v1 = "TAG" + std::string(125, ' ');
    // This frame and the next two differ from the first in layer, sample rate or channel mode, but
    // are also 104 bytes long, so dropping one adds exactly 104 skipped bytes.
    const std::string layerTwo = header(0xF5) + std::string(100, '\0');
    const std::string otherRate = header(0xF3, 0x44) + std::string(100, '\0');
    const std::string stereo = std::string{'\xFF', '\xF3', '\x40', '\x00'} + std::string(100, '\0');
    const struct {
        const char* what;
        std::string bytes;
        std::size_t frames;
        std::size_t skipped;
    } cases[] = {
        {"plain frames", frames(3), 3, 0},
        {"behind an ID3v2 tag", id3 + frames(3), 3, 0},
        {"behind two tags", id3 + id3 + frames(2), 2, 0},
        {"an ID3v1 tag at the end", frames(3) + id3v1, 3, 128},
        {"damage between frames", frames(1) + std::string(7, 'z') + frames(1), 2, 7},
        {"a layer II frame inside", frames(1) + layerTwo + frames(1), 2, 104},
        {"another sample rate inside", frames(1) + otherRate + frames(1), 2, 104},
        {"a stereo frame inside", frames(1) + stereo + frames(1), 2, 104},
    };
    for (const auto& c : cases) {
        const Mp3Probe probe = Mp3Probe::of(c.bytes);
        ASSERT_TRUE(probe.isMp3()) << c.what << ": " << probe.refusal();
        EXPECT_EQ(probe.frameCount(), c.frames) << c.what;
        EXPECT_EQ(probe.frames(), frames(static_cast<int>(c.frames))) << c.what;
        EXPECT_EQ(probe.skippedBytes(), c.skipped) << c.what;
        EXPECT_NEAR(probe.seconds(), static_cast<double>(c.frames) * kFrameSeconds, 1e-9) << c.what;
        EXPECT_NEAR(probe.longestSeconds(), probe.seconds(), 1e-9) << c.what << ": no header inside a frame";
    }
    // What looks like a header inside frame data counts as a frame of its kind: a layer I frame
    // of MPEG-1 at 32,000 samples a second plays 384 samples.
    const std::string hidden =
        header() + std::string("\xFF\xFF\x08\x00", 4) + std::string(96, '\0') + frames(1);
    // Two ordinary frames plus 384 / 32,000 = 0.012 seconds for the header hidden in the first
    // one's data.
    EXPECT_NEAR(Mp3Probe::of(hidden).longestSeconds(), 2 * kFrameSeconds + 384.0 / 32000, 1e-9);

    // 250 bytes are two whole frames (208) and 42 bytes of the third.
    const Mp3Probe cut = Mp3Probe::of(frames(3).substr(0, 250));
    EXPECT_EQ(cut.frameCount(), 3u) << "the last frame cut short still counts whole";
    EXPECT_EQ(cut.frames(), frames(3).substr(0, 250));
}

TEST(Mp3ProbeTest, AnythingButALayerThreeFrameFirstIsRefused) {
    const struct {
        const char* what;
        std::string bytes;
        // The 147 bytes of the last case are a 10-byte tag header, a size of 127 and the 10-byte
        // footer that flag 0x10 announces; the file has 10 + 104 = 114. A size byte carries seven
        // bits, so 0x80 is unreadable.
        std::string refusal;
    } cases[] = {
        {"nothing", "", "no bytes"},
        {"a WAV", testing::wavBytes(0.01), "no MP3 frame header at byte 0"},
        {"a PNG", testing::pngBytes(1, 1), "no MP3 frame header at byte 0"},
        {"layer I", header(0xF7) + frames(2), "no MP3 frame header at byte 0"},
        {"layer II", header(0xF5) + frames(2), "no MP3 frame header at byte 0"},
        {"the reserved version", header(0xEB) + frames(2), "no MP3 frame header at byte 0"},
        {"a free-format bit rate", header(0xF3, 0x00) + frames(2), "no MP3 frame header at byte 0"},
        {"the bad bit rate", header(0xF3, 0xF0) + frames(2), "no MP3 frame header at byte 0"},
        {"the reserved sample rate", header(0xF3, 0x4C) + frames(2), "no MP3 frame header at byte 0"},
        {"three header bytes", header().substr(0, 3), "no MP3 frame header at byte 0"},
        {"one frame", frames(1), "a single MP3 frame"},
        {"one frame and damage", frames(1) + std::string(500, 'z'), "a single MP3 frame"},
        {"a tag and nothing", std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10),
         "no MP3 frame header at byte 10"},
        {"a tag cut short", "ID3\x04", "an ID3 tag cut short"},
        {"a tag of no size", std::string("ID3\x04\x00\x00\x80\x00\x00\x00", 10) + frames(1),
         "an ID3 tag of no readable size"},
        {"a tag longer than the file", std::string("ID3\x04\x00\x10\x00\x00\x00\x7f", 10) + frames(1),
         "an ID3 tag of 147 bytes in 114"},
    };
    for (const auto& c : cases) {
        const Mp3Probe probe = Mp3Probe::of(c.bytes);
        EXPECT_FALSE(probe.isMp3()) << c.what;
        EXPECT_EQ(probe.refusal(), c.refusal) << c.what;
    }
}

TEST(Mp3ProbeTest, AnEncodedSoundIsAtLeastAsLongAsItsSamples) {
    for (const double seconds : {0.02, 0.3, 2.0}) {
        const Mp3Probe probe = Mp3Probe::of(mp3Bytes(seconds));
        ASSERT_TRUE(probe.isMp3()) << probe.refusal();
        EXPECT_GE(probe.seconds(), seconds);
        // An encoder fills whole frames and may add padding, so the length can exceed the request,
        // but by less than 0.2 seconds.
        EXPECT_LT(probe.seconds(), seconds + 0.2);
        EXPECT_EQ(probe.skippedBytes(), 0u) << "every byte of an encoder's output is in a frame";
        EXPECT_LT(probe.longestSeconds(), probe.seconds() * 1.5 + 0.15)
            << "few places in frame data look like headers";
    }
}

}  // namespace
}  // namespace engine
