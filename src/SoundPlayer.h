#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/EventSubscription.h"
#include "engine/audio/SoundChannel.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Sound;
}

// The game's one sound service: one-shot effects by name, looping sounds by name with volume
// fades, and a stop of every channel when the player switches sound off or the game goes to the
// background. A name is looked up among the open machine's own sounds first, then among the
// packaged ones.
class SoundPlayer {
    class SingletonLock;

public:
    static constexpr double LOOP_VOLUME_TWEEN_SECONDS = 0.2;
    static constexpr double IOS_EFFECT_VOLUME = 0.9;

    // A loop's volume, kept per name for the whole run.
    struct SoundTransform {
        double volume = 1.0;
    };
    // The loop now playing under a name. It is what the volume tweens move.
    struct LoopingSound {
        engine::SoundChannel channel;
        std::shared_ptr<engine::Sound> sound;
        std::shared_ptr<SoundTransform> transform;

        float volume() const { return static_cast<float>(channel.volume()); }
        void setVolume(float volume) { channel.setVolume(volume); }
    };

    // Only getInstance can pass the lock; any other construction throws InvalidSingletonAccess.
    explicit SoundPlayer(const SingletonLock* lock);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    static SoundPlayer& getInstance();
    // Drops the player and stops what it plays: on the way out while the audio device still
    // stands, and between tests.
    static void release();
    static void resetForTests() { release(); }

    // PlaySound(name, 1) of the one player; where a test installed its own effect player, that
    // one hears the name instead and no channel is returned.
    static std::optional<engine::SoundChannel> playEffect(std::string_view name);
    // None for an empty name, with sound switched off, for a name no set holds, or when no
    // channel is free. On iOS effects play at 0.9 of the volume.
    std::optional<engine::SoundChannel> PlaySound(std::string_view name, double volume = 1);
    static void stopSoundChannel(const std::optional<engine::SoundChannel>& channel);

    // Plays the sound again and again from its start, at the name's loop volume. A name that
    // loops already starts afresh.
    void PlayLoopingSound(const std::string& name);
    // Sets the name's loop volume; a playing loop moves to it in 0.2 s.
    void SetLoopingSoundVolume(const std::string& name, double volume);
    // Fades the name's loop out over `fade` seconds (at once for 0) and stops it. A name the
    // cache does not hold (never played since the cache was last reset) is ignored.
    void StopLoopingSound(const std::string& name, double fade = 1);
    // Stops every effect and every loop; none of them starts again by itself.
    void StopLoopingSoundChannels();
    void CleanUpLoopSound(engine::SoundChannel channel);
    // Forgets the name cache, so that the next look-ups start afresh (a machine was left).
    void ResetSoundDictionary();

    const std::vector<engine::SoundChannel>& SoundChannels() const { return soundChannels_; }
    const std::vector<engine::SoundChannel>& LoopingSoundChannels() const { return loopingSoundChannels_; }
    std::shared_ptr<const LoopingSound> activeLoop(const std::string& name) const;

private:
    std::shared_ptr<engine::Sound> lookUp(const std::string& name);
    void removeEffect(const engine::SoundChannel& channel);
    void removeLoopChannel(const engine::SoundChannel& channel);
    std::shared_ptr<SoundTransform> transformFor(const std::string& name);

    std::vector<engine::SoundChannel> soundChannels_;
    std::vector<engine::SoundChannel> loopingSoundChannels_;
    std::map<std::string, std::shared_ptr<engine::Sound>, std::less<>> soundDictionary_;
    std::map<std::string, std::shared_ptr<SoundTransform>, std::less<>> soundTransforms_;
    std::map<std::string, std::shared_ptr<LoopingSound>, std::less<>> activeLoops_;
    EventSubscription soundToggled_;
    engine::Lifetime lifetime_;
};
