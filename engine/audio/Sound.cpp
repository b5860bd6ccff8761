#include "engine/audio/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Mp3Probe.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

// Pictures decode on several threads at once, sounds one at a time: the mixer's decoders keep
// state of their own between calls and promise nothing about being called side by side.
Mix_Chunk* loadChunk(SDL_RWops* stream) {
    static std::mutex decoderInUse;
    const std::lock_guard lock(decoderInUse);
    return Mix_LoadWAV_RW(stream, 0);
}

// What a second of samples takes in the device's format, which is what decoding makes of it.
double deviceBytesPerSecond() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        return 0;
    }
    return SDL_AUDIO_BITSIZE(format) / 8.0 * channels * frequency;
}

double lengthOf(const Mix_Chunk& chunk) {
    const double bytesPerSecond = deviceBytesPerSecond();
    return bytesPerSecond > 0 ? chunk.alen / bytesPerSecond : 0;
}

// More than the largest closing tag a decoder looks for.
constexpr std::size_t kTagShield = 256;

std::string megabytes(double bytes) {
    return std::to_string(static_cast<long long>(bytes / (1024 * 1024))) + " MB";
}

}  // namespace

Sound::Sound(std::shared_ptr<Mix_Chunk> chunk, std::weak_ptr<Mixer> mixer, double lengthSeconds)
    : chunk_(std::move(chunk)), mixer_(std::move(mixer)), lengthSeconds_(lengthSeconds) {}

std::shared_ptr<Sound> Sound::fromBytes(const AudioDevice& device, std::string_view bytes,
                                        std::string* error) {
    const auto fail = [error](std::string reason) -> std::shared_ptr<Sound> {
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    if (!device.isOpen()) {
        return fail("no audio device: " + device.error());
    }
    if (bytes.empty()) {
        return fail("a sound of no bytes");
    }
    // Checked before the decoder sees the bytes: it trusts a header's claims and allocates for them.
    const Mp3Probe probe = Mp3Probe::of(bytes);
    if (!probe.isMp3()) {
        return fail("not an MP3 sound: " + probe.refusal());
    }
    if (const double decoded = probe.longestSeconds() * deviceBytesPerSecond(); decoded > kMaxDecodedBytes) {
        return fail("an MP3 that could decode to " + megabytes(decoded) + ", more than the " +
                    megabytes(kMaxDecodedBytes) + " a sound may take");
    }
    // Only the frames reach the decoder. Its tag readers look for tags at fixed distances from the
    // end and trust the sizes they claim; behind silence they find none.
    std::string audio = probe.frames();
    audio.append(kTagShield, '\0');
    // Closed here rather than by the loader, which forgets to on some of its error roads.
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> stream(
        SDL_RWFromConstMem(audio.data(), static_cast<int>(audio.size())), SDL_RWclose);
    std::shared_ptr<Mix_Chunk> chunk(loadChunk(stream.get()), [](Mix_Chunk* loaded) {
        if (loaded != nullptr) {
            Mix_FreeChunk(loaded);
        }
    });
    if (!chunk) {
        return fail(std::string("not a sound: ") + Mix_GetError());
    }
    const double length = lengthOf(*chunk);
    return std::make_shared<Sound>(std::move(chunk), device.mixer(), length);
}

std::shared_ptr<Sound> Sound::fromFile(const AudioDevice& device, const std::filesystem::path& file,
                                       std::string* error) {
    std::string readError;
    const auto bytes = FileSystem::read(file, &readError);
    if (!bytes) {
        if (error != nullptr) {
            *error = readError;
        }
        return nullptr;
    }
    auto sound = fromBytes(device, *bytes, error);
    if (!sound && error != nullptr) {
        *error = file.string() + ": " + *error;
    }
    return sound;
}

std::optional<SoundChannel> Sound::play(double startSeconds, int loops, double volume) const {
    const auto mixer = mixer_.lock();
    if (!mixer) {
        return std::nullopt;
    }
    const auto serial = mixer->play(chunk_, startSeconds, loops, volume);
    if (!serial) {
        return std::nullopt;
    }
    return SoundChannel(mixer_, *serial);
}

}  // namespace engine
