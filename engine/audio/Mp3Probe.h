#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What the frame headers of some bytes say before anything decodes them: whether they are an MP3
// (two or more MPEG audio layer III frames after an optional ID3v2 tag: the one sound format the
// game ships), the frames themselves and the most they could play. A decoder is only ever handed
// those frames, one after another: no tag whose claimed sizes its tag readers would trust, no
// damaged stretch, no header of another layer, sample rate or channel count. Two passes over the
// bytes.
class Mp3Probe {
public:
    static Mp3Probe of(std::string_view bytes);

    bool isMp3() const { return refusal_.empty(); }
    // Why the bytes are no MP3; empty when they are.
    const std::string& refusal() const { return refusal_; }
    // The frames found, from the first, each like the first in version, sample rate and channel
    // count; the last one may be cut short.
    const std::string& frames() const { return frames_; }
    std::size_t frameCount() const { return frameCount_; }
    // What lies outside them after the first: damage, other frames, a closing tag.
    std::size_t skippedBytes() const { return skippedBytes_; }
    // The seconds the frames play.
    double seconds() const { return seconds_; }
    // The most a decoder could make of the frames, whatever way it takes through them: every
    // place in them that looks like a frame header counted as a frame of its kind.
    double longestSeconds() const { return longestSeconds_; }

private:
    std::string refusal_;
    std::string frames_;
    std::size_t frameCount_ = 0;
    std::size_t skippedBytes_ = 0;
    double seconds_ = 0;
    double longestSeconds_ = 0;
};

}  // namespace engine
