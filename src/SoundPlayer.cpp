/*
 * Plays sounds by name and keeps track of the channels they run on. Both PlaySound and
 * PlayLoopingSound find the sound with lookUp, start one pass, record its channel and register a
 * completion callback that removes it. For a loop that callback also starts the next pass, but
 * only while activeLoops_ still holds that very pass. Taking a loop out of activeLoops_ is how a
 * stop or a restart by name keeps the old pass from repeating. Loop volumes live in
 * soundTransforms_ and outlast the loops.
 */
#include "SoundPlayer.h"

#include <algorithm>

#include "Assets.h"
#include "GameConstants.h"
#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "common/SingletonAccess.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/Log.h"

class SoundPlayer::SingletonLock {};

namespace {

std::unique_ptr<SoundPlayer>& instanceSlot() {
    static std::unique_ptr<SoundPlayer> instance;
    return instance;
}

void eraseChannel(std::vector<engine::SoundChannel>& channels, const engine::SoundChannel& channel) {
    std::erase(channels, channel);
}

}  // namespace

SoundPlayer::SoundPlayer(const SingletonLock* lock) {
    requireSingletonLock(lock);
    soundToggled_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::SOUND_TOGGLED, [this](const QuillmoorEvent&) {
            // Switched on again, the player waits: the play state starts its background loop itself.
            if (!UserInfo::getInstance().soundEnabled()) {
                StopLoopingSoundChannels();
            }
        });
}

SoundPlayer::~SoundPlayer() {
    StopLoopingSoundChannels();
}

SoundPlayer& SoundPlayer::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        static const SingletonLock lock;
        instance = std::make_unique<SoundPlayer>(&lock);
    }
    return *instance;
}

void SoundPlayer::release() {
    instanceSlot().reset();
}

std::optional<engine::SoundChannel> SoundPlayer::playEffect(std::string_view name) {
    if (const auto& heard = GameServices::playEffectOverride()) {
        heard(std::string(name));
        return std::nullopt;
    }
    return getInstance().PlaySound(name, 1);
}

std::shared_ptr<engine::Sound> SoundPlayer::lookUp(const std::string& name) {
    auto& machine = SlotMachineSingleton::getInstance();
    // A listed name is fetched from the machine's loader on every look-up, replacing what was
    // cached, so the loader's current answer counts. If that is null, the packaged sound fills the
    // entry. A null entry is not final: the next look-up tries again.
    if (machine.soundtrack && machine.soundtrack->listsSound(name)) {
        soundDictionary_[name] = machine.assetManager().getSound(name);
    }
    auto& cached = soundDictionary_[name];
    if (!cached) {
        const auto* packaged = Assets::manager();
        cached = packaged != nullptr ? packaged->sound(name) : nullptr;
    }
    return cached;
}

std::optional<engine::SoundChannel> SoundPlayer::PlaySound(std::string_view name, double volume) {
    if (name.empty() || !UserInfo::getInstance().soundEnabled()) {
        return std::nullopt;
    }
    if (GameConstants::isIOS()) {
        volume *= IOS_EFFECT_VOLUME;
    }
    const auto sound = lookUp(std::string(name));
    if (!sound) {
        return std::nullopt;
    }
    auto channel = sound->play(0, 0, volume);
    if (!channel) {
        return std::nullopt;
    }
    soundChannels_.push_back(*channel);
    channel->onComplete(lifetime_.token(), [this, played = *channel] { removeEffect(played); });
    return channel;
}

void SoundPlayer::stopSoundChannel(const std::optional<engine::SoundChannel>& channel) {
    if (!channel) {
        return;
    }
    auto copy = *channel;
    copy.stop();
    // Looks at the slot instead of calling getInstance, which would build a new player if none
    // exists.
    if (auto& instance = instanceSlot()) {
        instance->removeEffect(copy);
    }
}

void SoundPlayer::removeEffect(const engine::SoundChannel& channel) {
    eraseChannel(soundChannels_, channel);
}

void SoundPlayer::removeLoopChannel(const engine::SoundChannel& channel) {
    eraseChannel(loopingSoundChannels_, channel);
}

std::shared_ptr<SoundPlayer::SoundTransform> SoundPlayer::transformFor(const std::string& name) {
    auto& transform = soundTransforms_[name];
    if (!transform) {
        transform = std::make_shared<SoundTransform>();
    }
    return transform;
}

void SoundPlayer::PlayLoopingSound(const std::string& name) {
    if (name.empty() || !UserInfo::getInstance().soundEnabled()) {
        return;
    }
    const auto sound = lookUp(name);
    const auto transform = transformFor(name);
    if (!sound) {
        return;
    }
    // A second start of the same name would otherwise leave the first channel playing with
    // nothing left to stop it.
    if (const auto running = activeLoops_.find(name); running != activeLoops_.end()) {
        // The channel is copied out first because erasing the entry may destroy the loop that
        // holds it.
        const engine::SoundChannel previous = running->second->channel;
        activeLoops_.erase(running);
        CleanUpLoopSound(previous);
    }
    auto channel = sound->play(0, 0, transform->volume);
    if (!channel) {
        return;
    }
    auto loop = std::make_shared<LoopingSound>(LoopingSound{*channel, sound, transform});
    loopingSoundChannels_.push_back(*channel);
    activeLoops_[name] = loop;
    // The callback holds the pass weakly, so it does not keep the loop alive by itself. Comparing
    // pointers rather than names tells this pass from a newer one started under the same name.
    channel->onComplete(lifetime_.token(), [this, name, pass = std::weak_ptr<LoopingSound>(loop)] {
        const auto current = pass.lock();
        if (current) {
            removeLoopChannel(current->channel);
        }
        // A pass whose stop was asked for is no longer the active loop, and ends here.
        const auto active = activeLoops_.find(name);
        if (current && active != activeLoops_.end() && active->second == current) {
            // Erased first, or PlayLoopingSound would take the finished pass for a running one and
            // clean it up again. The restart checks the sound setting and looks the name up
            // afresh.
            activeLoops_.erase(active);
            PlayLoopingSound(name);
        }
    });
}

void SoundPlayer::SetLoopingSoundVolume(const std::string& name, double volume) {
    // Stored even when nothing plays. Each pass starts at the stored volume, so one that begins
    // during the 0.2 s tween is at the target at once.
    transformFor(name)->volume = volume;
    if (const auto active = activeLoops_.find(name); active != activeLoops_.end()) {
        GameServices::juggler()
            .tween(active->second, LOOP_VOLUME_TWEEN_SECONDS)
            .volumeTo(static_cast<float>(volume));
    }
}

void SoundPlayer::StopLoopingSound(const std::string& name, double fade) {
    const auto cached = soundDictionary_.find(name);
    if (cached == soundDictionary_.end() || !cached->second) {
        return;
    }
    const auto active = activeLoops_.find(name);
    if (active == activeLoops_.end()) {
        return;
    }
    const auto loop = active->second;
    // From here the loop cannot repeat, even if its pass ends during the fade. The name's stored
    // volume is untouched, so a later start uses that and not the faded level.
    activeLoops_.erase(active);
    if (fade <= 0) {
        CleanUpLoopSound(loop->channel);
        return;
    }
    // The fading loop is held by its own completion until the fade ends.
    GameServices::juggler().tween(loop, fade).volumeTo(0).onComplete(lifetime_.token(), [this, loop] {
        CleanUpLoopSound(loop->channel);
    });
}

// Reaches fading loops too, as their channels stay in the list until the pass ends or the fade is
// done.
void SoundPlayer::StopLoopingSoundChannels() {
    for (auto channel : soundChannels_) {
        channel.stop();
    }
    for (auto channel : loopingSoundChannels_) {
        channel.stop();
    }
    soundChannels_.clear();
    loopingSoundChannels_.clear();
}

// The channel is taken by value, so that it stays usable even when the caller passes an element of
// the list being erased from.
void SoundPlayer::CleanUpLoopSound(engine::SoundChannel channel) {
    engine::Log::debug("CLEAN UP LOOP SOUND");
    channel.stop();
    removeLoopChannel(channel);
}

void SoundPlayer::ResetSoundDictionary() {
    soundDictionary_.clear();
}

std::shared_ptr<const SoundPlayer::LoopingSound> SoundPlayer::activeLoop(const std::string& name) const {
    const auto active = activeLoops_.find(name);
    return active == activeLoops_.end() ? nullptr : active->second;
}
