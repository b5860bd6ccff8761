#include "engine/audio/Mp3Probe.h"

#include <array>
#include <cstdint>
#include <optional>

namespace engine {
namespace {

constexpr std::size_t kId3HeaderSize = 10;
constexpr std::size_t kId3v1TagSize = 128;

struct FrameHeader {
    std::size_t length = 0;
    double seconds = 0;
};

std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

// A layer III frame header at `at` with a listed bit rate and sample rate; free-format and
// reserved values are no frame here.
std::optional<FrameHeader> frameAt(std::string_view bytes, std::size_t at) {
    if (bytes.size() - at < 4 || byteAt(bytes, at) != 0xFF) {
        return std::nullopt;
    }
    const std::uint8_t second = byteAt(bytes, at + 1);
    const std::uint8_t third = byteAt(bytes, at + 2);
    const int version = (second >> 3) & 0x3;  // 0: 2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = (second >> 1) & 0x3;    // 1: layer III
    const int bitrateIndex = third >> 4;
    const int rateIndex = (third >> 2) & 0x3;
    if ((second & 0xE0) != 0xE0 || version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3) {
        return std::nullopt;
    }
    static constexpr std::array<int, 15> kMpeg1Kbps = {0,   32,  40,  48,  56,  64,  80, 96,
                                                       112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kMpeg2Kbps = {0,  8,  16, 24,  32,  40,  48, 56,
                                                       64, 80, 96, 112, 128, 144, 160};
    static constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int bitsPerSecond =
        1000 * (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[static_cast<std::size_t>(bitrateIndex)];
    const int sampleRate = kMpeg1Rates[static_cast<std::size_t>(rateIndex)] / (mpeg1          ? 1
                                                                               : version == 2 ? 2
                                                                                              : 4);
    const int samples = mpeg1 ? 1152 : 576;
    const int padding = (third >> 1) & 0x1;
    FrameHeader header;
    header.length = static_cast<std::size_t>(samples / 8 * bitsPerSecond / sampleRate + padding);
    header.seconds = static_cast<double>(samples) / sampleRate;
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
    if (!frameAt(bytes, at)) {
        probe.refusal_ = bytes.empty() ? "no bytes" : "no MP3 frame header at byte " + std::to_string(at);
        return probe;
    }
    std::size_t unframed = 0;
    while (at < bytes.size()) {
        if (const auto frame = frameAt(bytes, at)) {
            ++probe.frames_;
            probe.longestSeconds_ += frame->seconds;
            at += frame->length;
        } else if (bytes.size() - at == kId3v1TagSize && bytes.substr(at, 3) == "TAG") {
            break;
        } else {
            ++unframed;
            ++at;
        }
    }
    probe.longestSeconds_ += static_cast<double>(unframed) * kSecondsPerUnframedByte;
    return probe;
}

}  // namespace engine
