#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/runtime/Lifetime.h"

namespace engine {

class Mixer;

// One play of a sound. A handle: copies name the same play; once the play has ended or was
// stopped every call does nothing (volume reads 0). The completion runs on the game thread, from
// the MainQueue, after the last loop ends; a stopped play never completes.
class SoundChannel {
public:
    SoundChannel(std::weak_ptr<Mixer> mixer, std::uint64_t serial);

    void stop();
    bool isPlaying() const;
    double volume() const;
    void setVolume(double volume);
    void onComplete(OwnerToken owner, std::function<void()> handler);

    bool operator==(const SoundChannel& other) const { return serial_ == other.serial_; }

private:
    std::weak_ptr<Mixer> mixer_;
    std::uint64_t serial_;
};

}  // namespace engine
