/*
 * Starts sounds on SDL_mixer's channels and works out which play a finish report belongs to.
 * plays_ and staleReports_ are indexed by channel number, while callers hold serials that are
 * looked up by scanning the channels. When a sound ends by itself, postFinished() queues its
 * channel number, and finished() later either uses up a stale count or clears the slot and runs
 * the handler. Neither table has a lock, so apart from postFinished() the methods belong on the
 * thread that runs the queue.
 */
#include "engine/audio/Mixer.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "engine/runtime/MainQueue.h"

namespace engine {
namespace {

int mixerVolume(double volume) {
    // A volume of 0.5 gives 0.5 * 128 = 64; values outside 0..1 are clamped first.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// Bytes into the chunk's samples at `seconds`, on a whole sample frame.
std::uint32_t offsetOf(double seconds, std::uint32_t length) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (seconds <= 0 || Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        return 0;
    }
    // A 16-bit stereo frame takes 16 / 8 * 2 = 4 bytes, so at 44100 Hz a start of 0.5 seconds is
    // frame 22050, byte 88200. An offset inside a frame would split a sample or swap the channels.
    const auto frameBytes = static_cast<std::uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    const double frames = std::floor(seconds * frequency);
    const double bytes = frames * frameBytes;
    // Compared while still a double, so a very late start cannot overflow the 32-bit result.
    return bytes >= length ? length : static_cast<std::uint32_t>(bytes);
}

}  // namespace

Mixer::Mixer(MainQueue& queue, int channels)
    : queue_(queue),
      plays_(static_cast<std::size_t>(channels)),
      staleReports_(static_cast<std::size_t>(channels)) {}

std::optional<Mixer::Serial> Mixer::play(const ChunkPtr& chunk, double startSeconds, int loops,
                                         double volume) {
    if (!chunk) {
        return std::nullopt;
    }
    std::shared_ptr<Mix_Chunk> part;
    Mix_Chunk* toPlay = chunk.get();
    if (const auto offset = offsetOf(startSeconds, chunk->alen); offset > 0) {
        if (offset >= chunk->alen) {
            return std::nullopt;  // starting past the end plays nothing
        }
        // Shares the samples of the whole sound; freeing it leaves them alone.
        part.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset), Mix_FreeChunk);
        if (!part) {
            return std::nullopt;
        }
        toPlay = part.get();
    }
    // SDL_mixer counts the repeats after the first pass: 3 loops are passed as 2, and both 0 and 1
    // as 0.
    const int channel = Mix_PlayChannel(-1, toPlay, std::max(loops, 1) - 1);
    // A channel beyond the table could not be tracked, so it is halted again; finished() drops its
    // report by the same range check.
    if (channel < 0 || static_cast<std::size_t>(channel) >= plays_.size()) {
        if (channel >= 0) {
            Mix_HaltChannel(channel);
        }
        return std::nullopt;
    }
    Mix_Volume(channel, mixerVolume(volume));
    if (plays_[channel]) {
        // The play before this one ended (its channel was free) and its report is still on the way.
        auto previous = std::move(*plays_[channel]);
        release(channel);
        if (previous.onComplete) {
            // Posted rather than called, so the earlier play's handler does not run in the middle
            // of starting this one. The owner is checked when the handler's turn comes, as it may
            // go in between.
            queue_.post([owner = previous.owner, handler = std::move(previous.onComplete)] {
                if (!owner.expired()) {
                    handler();
                }
            });
        }
    }
    // Serials only count up, so a handle to an earlier play does not match a later one on the same
    // channel.
    const Serial serial = nextSerial_++;
    plays_[channel] = Play{serial, chunk, std::move(part), std::clamp(volume, 0.0, 1.0), {}, {}};
    return serial;
}

void Mixer::release(int channel) {
    plays_[channel].reset();
    ++staleReports_[channel];
}

void Mixer::stop(Serial serial) {
    for (std::size_t channel = 0; channel < plays_.size(); ++channel) {
        if (plays_[channel] && plays_[channel]->serial == serial) {
            release(static_cast<int>(channel));
            Mix_HaltChannel(static_cast<int>(channel));
            return;
        }
    }
}

void Mixer::stopAll() {
    for (std::size_t channel = 0; channel < plays_.size(); ++channel) {
        if (plays_[channel]) {
            release(static_cast<int>(channel));
        }
    }
    Mix_HaltChannel(-1);
}

Mixer::Play* Mixer::find(Serial serial) {
    for (auto& play : plays_) {
        if (play && play->serial == serial) {
            return &*play;
        }
    }
    return nullptr;
}

const Mixer::Play* Mixer::find(Serial serial) const {
    return const_cast<Mixer*>(this)->find(serial);
}

bool Mixer::isPlaying(Serial serial) const {
    return find(serial) != nullptr;
}

std::optional<double> Mixer::volume(Serial serial) const {
    const Play* play = find(serial);
    return play == nullptr ? std::nullopt : std::optional<double>(play->volume);
}

void Mixer::setVolume(Serial serial, double volume) {
    for (std::size_t channel = 0; channel < plays_.size(); ++channel) {
        if (plays_[channel] && plays_[channel]->serial == serial) {
            plays_[channel]->volume = std::clamp(volume, 0.0, 1.0);
            Mix_Volume(static_cast<int>(channel), mixerVolume(volume));
            return;
        }
    }
}

void Mixer::onComplete(Serial serial, OwnerToken owner, std::function<void()> handler) {
    // Once the play's slot has been cleared the serial finds nothing, and the handler is dropped
    // without being called.
    if (Play* play = find(serial)) {
        play->owner = std::move(owner);
        play->onComplete = std::move(handler);
    }
}

void Mixer::postFinished(int channel) {
    // The weak pointer lets a report still queued when the Mixer goes do nothing.
    queue_.post([mixer = weak_from_this(), channel] {
        if (const auto live = mixer.lock()) {
            live->finished(channel);
        }
    });
}

void Mixer::finished(int channel) {
    if (channel < 0 || static_cast<std::size_t>(channel) >= plays_.size()) {
        return;
    }
    // Checked before the slot, which may already hold a newer play. If serial 7 ended on channel 2
    // and serial 8 started there before 7's report was delivered, the count is 1: the first report
    // lowers it to 0, and the next one completes 8.
    if (staleReports_[channel] > 0) {
        --staleReports_[channel];
        return;
    }
    if (!plays_[channel]) {
        return;
    }
    // Moved out and the slot cleared before the handler runs, because the handler may start a new
    // sound on this very channel.
    Play play = std::move(*plays_[channel]);
    plays_[channel].reset();
    if (play.onComplete && !play.owner.expired()) {
        play.onComplete();
    }
}

}  // namespace engine
