#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "SoundTrackDefinition.h"

// The sound sets of the machines met in this run, by machine id, beginning with the packaged
// default set (machine 0, the win sounds "win1" to "win9" and nothing else).
class SoundtrackDefinitions {
    class SingletonLock;

public:
    // Only getInstance can pass the lock; any other construction throws InvalidSingletonAccess.
    explicit SoundtrackDefinitions(const SingletonLock* lock);
    SoundtrackDefinitions(const SoundtrackDefinitions&) = delete;
    SoundtrackDefinitions& operator=(const SoundtrackDefinitions&) = delete;

    static SoundtrackDefinitions& getInstance();
    // Back to the default set alone (tests).
    static void resetForTests();

    // Replaces the set of the same machine, if any; the new set goes to the end.
    void addRemoteSoundtrack(std::shared_ptr<SoundTrackDefinition> soundtrack);
    // The set of that machine; else the open machine's set; else the default set.
    std::shared_ptr<SoundTrackDefinition> getSoundtrackByMachineId(std::int64_t machineId) const;
    // The first set of machine 0, or null.
    std::shared_ptr<SoundTrackDefinition> getDefaultSoundtrack() const;
    const std::vector<std::shared_ptr<SoundTrackDefinition>>& soundtracks() const { return soundtracks_; }

private:
    std::vector<std::shared_ptr<SoundTrackDefinition>> soundtracks_;
};
