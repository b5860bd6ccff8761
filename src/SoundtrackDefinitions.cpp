/*
 * Keeps one list of sound sets in which a later set for a machine takes the place of the earlier
 * one, and answers lookups from it by linear search. The list starts with the packaged set, so a
 * lookup can end there when neither the machine asked for nor the open one has a set. The
 * constructor and each add hand the current machine 0 set to SoundTrackDefinition, so both classes
 * fall back on the same one.
 */
#include "SoundtrackDefinitions.h"

#include <algorithm>

#include "SlotMachineSingleton.h"
#include "common/SingletonAccess.h"

class SoundtrackDefinitions::SingletonLock {};

namespace {

std::unique_ptr<SoundtrackDefinitions>& instanceSlot() {
    static std::unique_ptr<SoundtrackDefinitions> instance;
    return instance;
}

}  // namespace

SoundtrackDefinitions::SoundtrackDefinitions(const SingletonLock* lock) {
    requireSingletonLock(lock);
    soundtracks_.push_back(SoundTrackDefinition::packagedDefault());
    SoundTrackDefinition::setDefaultSet(getDefaultSoundtrack());
}

SoundtrackDefinitions& SoundtrackDefinitions::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        static const SingletonLock lock;
        instance = std::make_unique<SoundtrackDefinitions>(&lock);
    }
    return *instance;
}

void SoundtrackDefinitions::resetForTests() {
    instanceSlot().reset();
    SoundTrackDefinition::setDefaultSet(nullptr);
}

void SoundtrackDefinitions::addRemoteSoundtrack(std::shared_ptr<SoundTrackDefinition> soundtrack) {
    if (!soundtrack) {
        return;
    }
    const auto same =
        std::ranges::find(soundtracks_, soundtrack->machineId, &SoundTrackDefinition::machineId);
    if (same != soundtracks_.end()) {
        soundtracks_.erase(same);
    }
    soundtracks_.push_back(std::move(soundtrack));
    // Needed after an add because a set for machine 0 takes the default's place; for another
    // machine it hands over the same default again.
    SoundTrackDefinition::setDefaultSet(getDefaultSoundtrack());
}

std::shared_ptr<SoundTrackDefinition> SoundtrackDefinitions::getSoundtrackByMachineId(
    std::int64_t machineId) const {
    const auto found = std::ranges::find_if(
        soundtracks_, [machineId](const auto& soundtrack) { return soundtrack->machineId == machineId; });
    if (found != soundtracks_.end()) {
        return *found;
    }
    if (auto open = SlotMachineSingleton::getInstance().soundtrack) {
        return open;
    }
    return getDefaultSoundtrack();
}

std::shared_ptr<SoundTrackDefinition> SoundtrackDefinitions::getDefaultSoundtrack() const {
    const auto found =
        std::ranges::find_if(soundtracks_, [](const auto& soundtrack) { return soundtrack->machineId == 0; });
    return found == soundtracks_.end() ? nullptr : *found;
}
