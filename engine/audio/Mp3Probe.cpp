#include "engine/audio/Mp3Probe.h"

#include <array>
#include <cstdint>
#include <optional>

namespace engine {
namespace {

constexpr std::size_t kId3HeaderSize = 10;

struct FrameHeader {
    std::size_t length = 0;
    double seconds = 0;
    // Version, sample rate and mono or not: what stays the same from frame to frame of a file.
    int form = 0;
};

std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

// The fields of the second and third header bytes.
int versionOf(std::uint8_t second) {
    return (second >> 3) & 0x3;  // 0: MPEG-2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
}
int layerOf(std::uint8_t second) {
    return (second >> 1) & 0x3;  // 1: layer III, 2: layer II, 3: layer I, 0: reserved
}
int rateIndexOf(std::uint8_t third) {
    return (third >> 2) & 0x3;  // 3: reserved
}

// The header check every decoder makes before it takes a frame: the sync bits, and no reserved
// version, layer, bit rate or sample rate.
bool isSyncAt(std::string_view bytes, std::size_t at) {
    if (bytes.size() - at < 4 || byteAt(bytes, at) != 0xFF) {
        return false;
    }
    const std::uint8_t second = byteAt(bytes, at + 1);
    const std::uint8_t third = byteAt(bytes, at + 2);
    return (second & 0xE0) == 0xE0 && versionOf(second) != 1 && layerOf(second) != 0 && (third >> 4) != 15 &&
           rateIndexOf(third) != 3;
}

int sampleRateOf(int version, int rateIndex) {
    static constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    return kMpeg1Rates[static_cast<std::size_t>(rateIndex)] / divisor;
}

int samplesPerFrame(int version, int layer) {
    if (layer == 3) {
        return 384;
    }
    return layer == 1 && version != 3 ? 576 : 1152;
}

// The most a decoder could make of a frame header at `at` of any layer, rate or bit rate, free
// format included: a decoder may take a frame from any of them once it has lost its way.
double decodableSecondsAt(std::string_view bytes, std::size_t at) {
    if (!isSyncAt(bytes, at)) {
        return 0;
    }
    const std::uint8_t second = byteAt(bytes, at + 1);
    return static_cast<double>(samplesPerFrame(versionOf(second), layerOf(second))) /
           sampleRateOf(versionOf(second), rateIndexOf(byteAt(bytes, at + 2)));
}

// A layer III frame header at `at` with a listed bit rate and sample rate; free-format and
// reserved values are no frame here.
std::optional<FrameHeader> frameAt(std::string_view bytes, std::size_t at) {
    if (!isSyncAt(bytes, at)) {
        return std::nullopt;
    }
    const std::uint8_t second = byteAt(bytes, at + 1);
    const std::uint8_t third = byteAt(bytes, at + 2);
    const int version = versionOf(second);
    const int bitrateIndex = third >> 4;
    if (layerOf(second) != 1 || bitrateIndex == 0) {
        return std::nullopt;
    }
    static constexpr std::array<int, 15> kMpeg1Kbps = {0,   32,  40,  48,  56,  64,  80, 96,
                                                       112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kMpeg2Kbps = {0,  8,  16, 24,  32,  40,  48, 56,
                                                       64, 80, 96, 112, 128, 144, 160};
    const int bitsPerSecond =
        1000 * (version == 3 ? kMpeg1Kbps : kMpeg2Kbps)[static_cast<std::size_t>(bitrateIndex)];
    const int sampleRate = sampleRateOf(version, rateIndexOf(third));
    const int samples = samplesPerFrame(version, 1);
    const int padding = (third >> 1) & 0x1;
    const bool mono = (byteAt(bytes, at + 3) >> 6) == 3;
    FrameHeader header;
    header.length = static_cast<std::size_t>(samples / 8 * bitsPerSecond / sampleRate + padding);
    header.seconds = static_cast<double>(samples) / sampleRate;
    header.form = version << 3 | rateIndexOf(third) << 1 | (mono ? 1 : 0);
    return header;
}

// The bytes an ID3v2 tag at `at` takes, header and footer included; none when there is no tag
// there, and the whole rest when the tag is damaged or claims more than there is.
std::optional<std::size_t> id3TagAt(std::string_view bytes, std::size_t at, std::string& refusal) {
    if (bytes.size() - at < 3 || bytes.substr(at, 3) != "ID3") {
        return std::nullopt;
    }
    if (bytes.size() - at < kId3HeaderSize) {
        refusal = "an ID3 tag cut short";
        return std::nullopt;
    }
    std::size_t size = 0;
    for (std::size_t i = 6; i < kId3HeaderSize; ++i) {
        const std::uint8_t part = byteAt(bytes, at + i);
        if (part >= 0x80) {
            refusal = "an ID3 tag of no readable size";
            return std::nullopt;
        }
        size = size << 7 | part;
    }
    const bool hasFooter = (byteAt(bytes, at + 5) & 0x10) != 0;
    const std::size_t total = kId3HeaderSize + size + (hasFooter ? kId3HeaderSize : 0);
    if (total > bytes.size() - at) {
        refusal = "an ID3 tag of " + std::to_string(total) + " bytes in " + std::to_string(bytes.size() - at);
        return std::nullopt;
    }
    return total;
}

}  // namespace

Mp3Probe Mp3Probe::of(std::string_view bytes) {
    Mp3Probe probe;
    std::size_t at = 0;
    while (const auto tag = id3TagAt(bytes, at, probe.refusal_)) {
        at += *tag;
    }
    if (!probe.refusal_.empty()) {
        return probe;
    }
    const auto first = frameAt(bytes, at);
    if (!first) {
        probe.refusal_ = bytes.empty() ? "no bytes" : "no MP3 frame header at byte " + std::to_string(at);
        return probe;
    }
    probe.frames_.reserve(bytes.size() - at);
    while (at < bytes.size()) {
        const auto frame = frameAt(bytes, at);
        if (!frame || frame->form != first->form) {
            ++probe.skippedBytes_;
            ++at;
            continue;
        }
        probe.frames_.append(bytes.substr(at, frame->length));
        probe.seconds_ += frame->seconds;
        ++probe.frameCount_;
        at += frame->length;
    }
    if (probe.frameCount_ < 2) {
        // A decoder takes a first frame only when another follows; alone, it would look for
        // frames inside its data.
        probe.refusal_ = "a single MP3 frame";
        probe.frames_.clear();
        return probe;
    }
    // Frame data may hold what looks like a header; each such place counts as a frame too.
    for (std::size_t sync = 0; sync < probe.frames_.size(); ++sync) {
        probe.longestSeconds_ += decodableSecondsAt(probe.frames_, sync);
    }
    return probe;
}

}  // namespace engine
