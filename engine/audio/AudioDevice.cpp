/*
 * Brings up SDL audio and SDL_mixer step by step and takes them down in reverse order. A weak
 * pointer shared by the whole process links the plain finished hook to the open device's Mixer,
 * which passes the reports on to the queue. When the device cannot be opened the constructor
 * records the reason and leaves mixer_ null, which the other methods read as closed.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mutex>
#include <stdexcept>

#include "engine/audio/Mixer.h"
#include "engine/render/SdlHandles.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

// SDL_mixer's finished hook carries no user data, so the open device's mixer is kept here.
std::mutex hookMutex;
std::weak_ptr<Mixer> hookMixer;

void channelFinished(int channel) {
    const std::lock_guard lock(hookMutex);
    if (const auto mixer = hookMixer.lock()) {
        mixer->postFinished(channel);
    }
}

}  // namespace

AudioDevice::AudioDevice(MainQueue& queue) : AudioDevice(queue, Options{}) {}

AudioDevice::AudioDevice(MainQueue& queue, Options options) {
    {
        const std::lock_guard lock(hookMutex);
        if (!hookMixer.expired()) {
            error_ = "another audio device is open";
            Log::error("Audio", error_);
            return;
        }
    }
    try {
        audio_ = std::make_unique<SdlSubsystems>(SDL_INIT_AUDIO);
    } catch (const std::runtime_error& failure) {
        error_ = failure.what();
        Log::error("Audio", "no sound: " + error_);
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        Log::warning("Audio", std::string("MP3 decoding may be missing: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.bufferFrames) != 0) {
        error_ = std::string("cannot open the audio device: ") + Mix_GetError();
        Log::error("Audio", "no sound: " + error_);
        Mix_Quit();
        audio_.reset();
        return;
    }
    // The number of channels really allocated sizes the Mixer's tables, since channel numbers
    // index them directly.
    const int channels = Mix_AllocateChannels(options.mixingChannels);
    mixer_ = std::make_shared<Mixer>(queue, channels);
    {
        const std::lock_guard lock(hookMutex);
        hookMixer = mixer_;
    }
    // Outside the hook's lock: the mixer calls the hook while holding its own audio lock.
    Mix_ChannelFinished(&channelFinished);
}

AudioDevice::~AudioDevice() {
    close();
}

void AudioDevice::close() {
    // Null also after a failed constructor, which has already undone the steps it got through.
    if (!mixer_) {
        return;
    }
    mixer_->stopAll();
    // Called without hookMutex: the audio thread may be waiting for that mutex inside the hook
    // while it holds the mixer's own lock, and the two threads would block each other.
    Mix_ChannelFinished(nullptr);
    {
        const std::lock_guard lock(hookMutex);
        hookMixer.reset();
    }
    mixer_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    audio_.reset();
}

void AudioDevice::stopAll() {
    if (mixer_) {
        mixer_->stopAll();
    }
}

}  // namespace engine
