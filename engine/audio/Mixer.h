#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runtime/Lifetime.h"

struct Mix_Chunk;

namespace engine {

class MainQueue;

// The bookkeeping behind the mixer's channels, on the game thread. SDL_mixer reports a finished
// channel from its audio thread (or from inside a halt) by channel number only; the report is
// posted to the MainQueue and matched here against what the game last played on that channel.
// A play that is stopped, or whose channel was taken over after it ended, counts the one report
// still due for it as stale, so a report can never complete the wrong play and a stopped play
// never completes.
class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    using Serial = std::uint64_t;
    using ChunkPtr = std::shared_ptr<Mix_Chunk>;

    Mixer(MainQueue& queue, int channels);

    // Starts `chunk` from `startSeconds`, `loops` times in all (0 counts as 1), at `volume` 0..1.
    // Nullopt when no channel is free or the mixer refuses.
    std::optional<Serial> play(const ChunkPtr& chunk, double startSeconds, int loops, double volume);
    void stop(Serial serial);
    void stopAll();

    bool isPlaying(Serial serial) const;
    std::optional<double> volume(Serial serial) const;
    void setVolume(Serial serial, double volume);
    void onComplete(Serial serial, OwnerToken owner, std::function<void()> handler);

    // From SDL_mixer's channel-finished hook, on any thread.
    void postFinished(int channel);

private:
    struct Play {
        Serial serial = 0;
        ChunkPtr chunk;                   // keeps the samples alive while they play
        std::shared_ptr<Mix_Chunk> part;  // the tail played when starting past the beginning
        double volume = 1.0;
        OwnerToken owner;
        std::function<void()> onComplete;
    };

    void finished(int channel);
    Play* find(Serial serial);
    const Play* find(Serial serial) const;
    // Forgets the play on `channel`; its finish report is still due and will be ignored.
    void release(int channel);

    MainQueue& queue_;
    std::vector<std::optional<Play>> plays_;
    std::vector<int> staleReports_;
    Serial nextSerial_ = 1;
};

}  // namespace engine
