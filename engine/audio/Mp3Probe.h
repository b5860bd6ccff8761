#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What the frame headers of some bytes say before anything decodes them: whether they are an MP3
// (MPEG audio layer III after an optional ID3v2 tag, the one sound format the game ships) and the
// longest they could play. A sound is only handed to the decoder once its bytes passed here, so a
// file that is something else, or that claims more samples than a game sound has, never gets to
// allocate for them. Pure and cheap: one pass over the bytes, no allocation beyond the reason.
class Mp3Probe {
public:
    // Bytes between frames (damage, another layer, a free-format frame) could still decode to
    // samples; each is counted as this many seconds, more than any frame header allows for a byte.
    static constexpr double kSecondsPerUnframedByte = 0.01;

    static Mp3Probe of(std::string_view bytes);

    bool isMp3() const { return refusal_.empty(); }
    // Why the bytes are no MP3; empty when they are.
    const std::string& refusal() const { return refusal_; }
    // The frames found one after another from the first.
    std::size_t frames() const { return frames_; }
    // An upper bound of the seconds the bytes decode to, whatever a decoder makes of them.
    double longestSeconds() const { return longestSeconds_; }

private:
    std::string refusal_;
    std::size_t frames_ = 0;
    double longestSeconds_ = 0;
};

}  // namespace engine
