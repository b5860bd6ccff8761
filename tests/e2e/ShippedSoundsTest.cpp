// Every sound the asset generator ships, packaged or per machine, passes the checks a downloaded
// sound goes through and decodes: the checks must never refuse the game's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mp3Probe.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/FileSystem.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedSoundsTest, EveryPackagedAndMachineSoundPassesTheChecksAndDecodes) {
    engine::MainQueue queue;
    engine::AudioDevice device(queue);
    ASSERT_TRUE(device.isOpen()) << device.error();
    int checked = 0;
    for (const char* folder : {"app", "content"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(VANTORRA_BINARY_DIR) / folder)) {
            if (entry.path().extension() != ".mp3") {
                continue;
            }
            const std::string bytes = engine::FileSystem::read(entry.path()).value_or("");
            const auto probe = engine::Mp3Probe::of(bytes);
            EXPECT_TRUE(probe.isMp3()) << entry.path() << ": " << probe.refusal();
            EXPECT_EQ(probe.skippedBytes(), 0u) << entry.path();
            std::string error;
            EXPECT_NE(engine::Sound::fromBytes(device, bytes, &error), nullptr)
                << entry.path() << ": " << error;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50) << "the generated sounds are missing";
}

}  // namespace
