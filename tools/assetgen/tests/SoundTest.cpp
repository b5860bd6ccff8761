// Every packaged sound decodes with the game's own audio library into a clearly audible sound of its length.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "GeneratedAssets.h"
#include "SoundSynth.h"

namespace assetgen::testing {
namespace {

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(SoundTest, EverySoundDecodesToAnAudibleSoundOfItsLength) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const SoundSpec& sound : manifest().sounds) {
        const std::string path = (appDir() / "sounds" / (sound.name + ".mp3")).string();
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << sound.name << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(int16_t);
        double energy = 0;
        int16_t peak = 0;
        for (size_t i = 0; i < count; ++i) {
            energy += static_cast<double>(samples[i]) * samples[i];
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(samples[i])));
        }
        const double seconds = static_cast<double>(count / channels) / frequency;
        const double expected = static_cast<double>(synthesize(sound.params).size()) / kSampleRate;
        Mix_FreeChunk(chunk);
        EXPECT_GT(std::sqrt(energy / count), 500.0) << sound.name << " is too quiet";
        EXPECT_LE(peak, 32767) << sound.name;
        EXPECT_GT(peak, 16000) << sound.name << " is not normalised";
        // The encoder pads a frame at each end.
        EXPECT_NEAR(seconds, expected, 0.08) << sound.name;
        EXPECT_LT(seconds, 4.0) << sound.name << " is not short";
    }
}

}  // namespace
}  // namespace assetgen::testing
