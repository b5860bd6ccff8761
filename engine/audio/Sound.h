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
    // The most a sound's samples may take once decoded for the device: about three minutes of
    // CD-quality stereo, far more than any effect or loop of the game.
    static constexpr double kMaxDecodedBytes = 32.0 * 1024 * 1024;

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
