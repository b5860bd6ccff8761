#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SoundTrackDefinition.h"
#include "common/QuillmoorAssetManager.h"
#include "engine/audio/SoundChannel.h"

namespace engine {
class Texture;
}

// The machine that is open now: its id, colours, sound set and loader, the pictures of its last
// win and the channel of its reel-spin sound. The play state fills it when a machine opens and
// clears it on the way back to the lobby.
class SlotMachineSingleton {
    class SingletonLock;

public:
    static constexpr std::uint32_t DEFAULT_MACHINE_COLOR = 0x444444;
    static constexpr std::size_t MACHINE_COLOR_COUNT = 5;
    // Machine files exist in high definition only.
    static constexpr double MACHINE_SCALE_FACTOR = 2;

    // Only getInstance can pass the lock; any other construction throws InvalidSingletonAccess.
    explicit SlotMachineSingleton(const SingletonLock* lock);
    ~SlotMachineSingleton();
    SlotMachineSingleton(const SlotMachineSingleton&) = delete;
    SlotMachineSingleton& operator=(const SlotMachineSingleton&) = delete;

    static SlotMachineSingleton& getInstance();
    // Drops the context with its loader (whose worker is joined), so the next getInstance builds
    // it afresh: on the way out before the services go, and in tests after installing theirs.
    static void release();
    static void resetForTests() { release(); }

    // 0 while no machine is open.
    std::int64_t machineId = 0;
    std::shared_ptr<SoundTrackDefinition> soundtrack;
    // Set by whoever wants the leaderboard to show the last win's symbols; the reels leave it unset.
    std::optional<std::vector<std::shared_ptr<engine::Texture>>> lastWonImages;
    // The reel-spin sound while it plays.
    std::optional<engine::SoundChannel> soundSpin;

    // The machine's five colours (0 the leaderboard panel, 1 bet, 2 powerup, 3 spin, 4 the other
    // buttons and reward texts); five times 0x444444 while unset.
    std::vector<std::uint32_t> machineColors() const;
    // From the reply's hexadecimal texts without prefix; a text that is no hexadecimal number is 0,
    // and a list of fewer than five is completed with the default colour.
    void setMachineColors(const std::vector<std::string>& hexColors);

    QuillmoorAssetManager& assetManager() { return *assetManager_; }

    // Leaves the open machine: id 0, colours unset, a fresh loader in place of the purged one, no
    // sound set, and the sound player's name cache reset. Stop the machine's background loop
    // first: the player ignores names its cache does not hold.
    void clearOut();

private:
    std::unique_ptr<QuillmoorAssetManager> freshLoader();

    std::optional<std::vector<std::uint32_t>> machineColors_;
    std::unique_ptr<QuillmoorAssetManager> assetManager_;
};
