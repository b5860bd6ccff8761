// Every packaged and machine sound decodes with the game's own audio library into a sound of its length, at
// its level's loudness, under the true-peak ceiling, unclipped, and starting and ending without a step.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "FontLibrary.h"
#include "GeneratedAssets.h"
#include "Loudness.h"
#include "MachineContent.h"
#include "SoundSynth.h"
#include "TextPainter.h"

namespace assetgen::testing {
namespace {

// One sound file with the description it was made from.
struct MadeSound {
    std::string name;
    std::filesystem::path file;
    nlohmann::json description;
};

// A decoded file's first channel, in -1..1, and whether any sample sat at full scale.
struct Decoded {
    std::vector<float> samples;
    bool clipped = false;
};

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    static Decoded decode(const std::filesystem::path& file) {
        Decoded out;
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (chunk == nullptr) {
            ADD_FAILURE() << file << ": " << Mix_GetError();
            return out;
        }
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        for (size_t i = 0; i + 1 < chunk->alen / sizeof(int16_t); i += 2) {
            out.samples.push_back(samples[i] / 32768.0f);
            out.clipped = out.clipped || samples[i] == 32767 || samples[i] == -32768;
        }
        Mix_FreeChunk(chunk);
        return out;
    }

    // The packaged sounds and every machine's sounds, each with its description.
    std::vector<MadeSound> everySound() {
        std::vector<MadeSound> out;
        for (const SoundSpec& sound : manifest().sounds) {
            out.push_back({sound.name, appDir() / "sounds" / (sound.name + ".mp3"), sound.params});
        }
        if (!std::filesystem::exists(machineListPath())) {
            return out;
        }
        std::ifstream art(assetsDir() / "machine_art.json");
        const MachineContent content(MachineList::load(machineListPath()), nlohmann::json::parse(art),
                                     manifest().palette, text_);
        std::set<std::string> themes;
        for (const MachineEntry& machine : content.machines()) {
            if (!themes.insert(machine.theme).second) {
                continue;  // a machine sounds as its theme does
            }
            const std::filesystem::path folder = contentDir() / std::to_string(machine.id) / "sounds";
            auto add = [&](const nlohmann::json& file, const std::string& role, int index) {
                const std::string name = file.get<std::string>();
                out.push_back({std::to_string(machine.id) + "/" + name, folder / name,
                               content.soundFor(machine, role, index)});
            };
            for (const std::string role : {"pull", "background", "wheel_spin", "wheel_stop"}) {
                if (machine.sounds.contains(role)) {
                    add(machine.sounds[role], role, 0);
                }
            }
            int index = 0;
            for (const nlohmann::json& file : machine.sounds.value("wins", nlohmann::json::array())) {
                add(file, "win", index++);
            }
            for (const nlohmann::json& file : machine.sounds.value("non_wins", nlohmann::json::array())) {
                add(file, "non_win", 0);
            }
        }
        return out;
    }

    FontLibrary fonts_;
    TextPainter text_{fonts_};
};

TEST_F(SoundTest, EverySoundIsAtItsLevelUnderTheCeilingAndEndsWithoutAStep) {
    std::map<std::string, std::vector<float>> loudnessByLevel;
    for (const MadeSound& sound : everySound()) {
        const Decoded decoded = decode(sound.file);
        ASSERT_FALSE(decoded.samples.empty()) << sound.name;
        const std::vector<float>& s = decoded.samples;
        const std::vector<float> made = synthesize(sound.description);
        // Loudness of the sound as made: the coder thins the highest octave of noisy clicks a little more.
        const float peak = truePeak(s), loudness = momentaryLoudness(made, kSampleRate);
        const std::string level = sound.description.value("level", "effect");
        const float target = loudnessTarget(level);
        EXPECT_FALSE(decoded.clipped) << sound.name;
        EXPECT_LT(peak, kDecodedPeakCeiling) << sound.name;
        // At its level, or as loud as the ceiling lets a short, sharp sound be.
        if (truePeak(made) < kSynthPeakCeiling - 0.05f) {
            EXPECT_NEAR(loudness, target, 1.0f) << sound.name << " peaks at " << peak << " dBFS";
        } else {
            EXPECT_LT(loudness, target + 1.0f) << sound.name;
        }
        loudnessByLevel[level].push_back(loudness);
        // Made to start and end on silence (a loop between two samples that straddle zero)...
        EXPECT_LT(std::abs(made.front()) + std::abs(made.back()), 0.01f) << sound.name;
        // ...and so decoded, up to the coder's faint spread of the first and last notes.
        EXPECT_LT(std::abs(s.front()), 0.05f) << sound.name;
        EXPECT_LT(std::abs(s.back()), 0.05f) << sound.name;
        // Decoded whole, neither cut nor padded with silence.
        EXPECT_NEAR(static_cast<double>(s.size()), static_cast<double>(made.size()), 0.005 * kSampleRate)
            << sound.name;
    }
    const auto& wins = loudnessByLevel["win"];
    const auto& horns = loudnessByLevel["lose"];
    ASSERT_FALSE(wins.empty());
    ASSERT_FALSE(horns.empty());
    EXPECT_GT(*std::min_element(wins.begin(), wins.end()), loudnessTarget("effect") + 1.0f)
        << "wins and coins are the loudest effects";
    EXPECT_LT(*std::max_element(horns.begin(), horns.end()), loudnessTarget("effect") - 1.0f)
        << "the losing horn is quieter than the effects";
}

TEST_F(SoundTest, MetersReadKnownSignals) {
    // A full-scale 997 Hz sine reads -3.01 LUFS; its true peak is 0 dBFS even where no sample hits the crest.
    std::vector<float> sine(kSampleRate);
    for (size_t i = 0; i < sine.size(); ++i) {
        sine[i] = std::sin(2 * 3.14159265f * 997.0f * i / kSampleRate);
    }
    EXPECT_NEAR(momentaryLoudness(sine, kSampleRate), -3.01f, 0.1f);
    EXPECT_NEAR(truePeak(sine), 0.0f, 0.05f);
    std::vector<float> quarter(kSampleRate);
    for (size_t i = 0; i < quarter.size(); ++i) {
        quarter[i] = std::sin(2 * 3.14159265f * (kSampleRate / 4.0f) * i / kSampleRate + 0.785398f);
    }
    EXPECT_NEAR(truePeak(quarter), 0.0f, 0.2f) << "samples at ±0.707 of a full-scale tone";
    EXPECT_TRUE(std::isinf(momentaryLoudness(std::vector<float>(100, 0.0f), kSampleRate)));
}

}  // namespace
}  // namespace assetgen::testing
