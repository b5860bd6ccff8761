#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {

class MainQueue;
class Mixer;
class SdlSubsystems;

// Opens SDL's audio and the mixer for as long as it lives; one at a time. When no device can be
// opened (no sound card, a broken driver) the game still runs: `isOpen()` is false, sounds fail
// to load with the reason and nothing plays. Channel completions are posted to `queue`.
class AudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int mixingChannels = 16;  // how many sounds can play at once
        int bufferFrames = 1024;
    };

    explicit AudioDevice(MainQueue& queue);
    AudioDevice(MainQueue& queue, Options options);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return mixer_ != nullptr; }
    // Why the device is not open; empty when it is.
    const std::string& error() const { return error_; }

    // Stops every channel; stopped channels report no completion.
    void stopAll();

    // Shared with every Sound and SoundChannel made on this device; empty when closed.
    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

private:
    void close();

    std::unique_ptr<SdlSubsystems> audio_;
    std::shared_ptr<Mixer> mixer_;
    std::string error_;
};

}  // namespace engine
