// Any bytes as a downloaded or cached machine sound: refused with a reason, or a sound no longer
// than its frame headers allow (so the decoded-size check before decoding bounds what decodes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mp3Probe.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/MainQueue.h"

namespace {

// One device for the whole run, on SDL's silent driver: opening one per input would cost more
// than the decoding under test.
engine::AudioDevice& device() {
    static engine::MainQueue queue;
    static engine::AudioDevice audio(queue);
    return audio;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!device().isOpen()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto sound = engine::Sound::fromBytes(device(), bytes, &error);
    if (!sound) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    // A decoder may drop a frame but never makes more samples than the headers it was handed allow.
    const double longest = engine::Mp3Probe::of(bytes).longestSeconds();
    if (sound->lengthSeconds() > longest + 0.001) {
        std::abort();
    }
    return 0;
}
