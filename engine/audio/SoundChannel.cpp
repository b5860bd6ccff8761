/*
 * Forwards calls to the Mixer under the stored serial, so a handle keeps no playing state of its
 * own; the weak pointer is locked anew for each call, and once the Mixer has gone a call does
 * nothing or returns false or 0.
 */
#include "engine/audio/SoundChannel.h"

#include <utility>

#include "engine/audio/Mixer.h"

namespace engine {

SoundChannel::SoundChannel(std::weak_ptr<Mixer> mixer, std::uint64_t serial)
    : mixer_(std::move(mixer)), serial_(serial) {}

void SoundChannel::stop() {
    if (const auto mixer = mixer_.lock()) {
        mixer->stop(serial_);
    }
}

bool SoundChannel::isPlaying() const {
    const auto mixer = mixer_.lock();
    return mixer && mixer->isPlaying(serial_);
}

double SoundChannel::volume() const {
    const auto mixer = mixer_.lock();
    // The inner fallback covers a live Mixer that no longer knows the serial.
    return mixer ? mixer->volume(serial_).value_or(0.0) : 0.0;
}

void SoundChannel::setVolume(double volume) {
    if (const auto mixer = mixer_.lock()) {
        mixer->setVolume(serial_, volume);
    }
}

void SoundChannel::onComplete(OwnerToken owner, std::function<void()> handler) {
    if (const auto mixer = mixer_.lock()) {
        mixer->onComplete(serial_, std::move(owner), std::move(handler));
    }
}

}  // namespace engine
