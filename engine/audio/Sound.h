#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SoundChannel.h"

struct Mix_Chunk;

namespace engine {

class AudioDevice;
class Mixer;

// Decoded samples of an MP3 ready to play on the device they were loaded for. Playing keeps the
// samples alive, so a sound may go while it plays.
class Sound {
public:
    // The most a sound's samples could take once decoded for the device, as the frame headers
    // bound it: about six minutes of 44.1 kHz stereo. The bound counts every look-alike header
    // inside frame data too, a few times a real file's length, so sounds of a minute or more still
    // load, and no file can make the decoder allocate gigabytes.
    static constexpr double kMaxDecodedBytes = 64.0 * 1024 * 1024;

    // Nullptr, with the reason in `error` when given, for a closed device and for bytes that are
    // no MP3 (every other format is refused before decoding) or would decode past the limit.
    static std::shared_ptr<Sound> fromBytes(const AudioDevice& device, std::string_view bytes,
                                            std::string* error = nullptr);
    static std::shared_ptr<Sound> fromFile(const AudioDevice& device, const std::filesystem::path& file,
                                           std::string* error = nullptr);

    double lengthSeconds() const { return lengthSeconds_; }

    // Plays from `startSeconds`, `loops` times in all (0 counts as 1), at `volume` 0..1. None when
    // no channel is free, the device has closed, or the start lies past the end.
    std::optional<SoundChannel> play(double startSeconds = 0, int loops = 0, double volume = 1) const;

    Sound(std::shared_ptr<Mix_Chunk> chunk, std::weak_ptr<Mixer> mixer, double lengthSeconds);

private:
    std::shared_ptr<Mix_Chunk> chunk_;
    std::weak_ptr<Mixer> mixer_;
    double lengthSeconds_;
};

}  // namespace engine
