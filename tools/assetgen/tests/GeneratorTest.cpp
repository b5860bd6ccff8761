// The generator's own pieces: descriptions, packing, drawing and synthesis.
#include <gtest/gtest.h>

#include <cmath>

#include "AtlasPacker.h"
#include "GeneratedAssets.h"
#include "Generator.h"
#include "Loudness.h"
#include "Mp3Encoder.h"
#include "SoundSynth.h"

namespace assetgen::testing {
namespace {

using nlohmann::json;

// The three entries expand in order: frame2 to frame4 take places 0 to 2, tier_0 and tier_1 take 3
// and 4, and x takes 5, which makes six.
TEST(ManifestTest, RangesAndVariantsExpandIntoNamedPictures) {
    const json list = json::parse(R"([
        {"name": "frame{n}", "range": [2, 4], "size": [10, 5], "recipe": "solid"},
        {"name": "tier_{n}", "range": [0, 1], "size": [8, 8], "recipe": "medal", "each": [
            {"range": [0, 0], "params": {"color": "red"}},
            {"range": [1, 1], "size": [9, 9], "params": {"color": "gold"}}]},
        {"name": "x", "size": [4, 4], "recipe": "solid", "nineSlice": [1, 1, 2, 2]}
    ])");
    const std::vector<PictureSpec> pictures = parsePictures(list, "ui");
    ASSERT_EQ(pictures.size(), 6u);
    EXPECT_EQ(pictures[0].name, "frame2");
    EXPECT_EQ(pictures[2].name, "frame4");
    // The number that replaced {n} is also passed to the recipe as "index", so a recipe can draw
    // each picture of a range differently.
    EXPECT_EQ(pictures[2].params["index"], 4);
    EXPECT_EQ(pictures[3].name, "tier_0");
    EXPECT_EQ(pictures[3].params["color"], "red");
    EXPECT_EQ(pictures[4].name, "tier_1");
    // A variant's own size wins over that of the entry, so tier_1 is 9 wide although the entry
    // says 8.
    EXPECT_EQ(pictures[4].width, 9);
    ASSERT_TRUE(pictures[5].nineSlice.has_value());
    EXPECT_EQ((*pictures[5].nineSlice)[2], 2);
    // The atlas name comes from the second argument of the call, not from the JSON.
    EXPECT_EQ(pictures[5].atlas, "ui");
}

TEST(ManifestTest, BadEntriesAreRefusedWithTheirName) {
    EXPECT_THROW(parsePictures(json::parse(R"([{"name": "flat", "size": [0, 4], "recipe": "solid"}])"), ""),
                 std::invalid_argument);
    EXPECT_ANY_THROW(parsePictures(json::parse(R"([{"name": "nosize", "recipe": "solid"}])"), ""));
    FontLibrary fonts;
    TextPainter text(fonts);
    // Parsing accepts a recipe it does not know; the error comes only when the picture is drawn,
    // and its message must hold the picture's name so that the faulty entry can be found.
    const std::vector<PictureSpec> unknown =
        parsePictures(json::parse(R"([{"name": "odd", "size": [4, 4], "recipe": "nope"}])"), "");
    try {
        renderPictures(unknown, manifest().palette, text, 1);
        FAIL() << "an unknown recipe was drawn";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("odd"), std::string::npos);
    }
}

TEST(AtlasPackerTest, RegionsKeepApartInsideThePage) {
    std::vector<Canvas> pictures;
    for (int i = 0; i < 30; ++i) {
        // The steps 7 and 11 spread the sizes without random numbers: widths run from 10 to 49 and
        // heights from 5 to 34. For i = 6 the picture is 10 + 42 % 40 = 12 wide and 5 + 66 % 30 =
        // 11 high.
        pictures.push_back(Canvas(10 + (i * 7) % 40, 5 + (i * 11) % 30, 1));
        pictures.back().fill(Shape::rect(0, 0, 100, 100), Color{1, 0, 0, 1});
    }
    std::vector<AtlasEntry> entries;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Entries hold pointers into the vector, so it must be complete first; a later push_back
        // could move the canvases and leave the pointers dangling.
        entries.push_back({"p" + std::to_string(i), &pictures[i]});
    }
    const PackedAtlas atlas = packAtlas(entries);
    ASSERT_EQ(atlas.regions.size(), entries.size());
    for (size_t i = 0; i < atlas.regions.size(); ++i) {
        const AtlasRegion& a = atlas.regions[i];
        EXPECT_EQ(a.name, entries[i].name);
        // The same two pixels are kept free towards the edges of the page.
        EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.width + 2 <= atlas.page.width &&
                    a.y + a.height + 2 <= atlas.page.height);
        for (size_t k = i + 1; k < atlas.regions.size(); ++k) {
            const AtlasRegion& b = atlas.regions[k];
            // Two pixels between regions at least: a repeated edge each side and clear space.
            const bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                               a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    // A picture of 300 pixels cannot fit a page limited to 256, and the packer must throw rather
    // than leave it out or cut it.
    Canvas huge(300, 300, 1);
    EXPECT_THROW(packAtlas({{"huge", &huge}}, 256), std::runtime_error);
}

// With the region at x = 2, column 1 must repeat the red edge and column 0 must stay clear. The
// repeated edge keeps filtered drawing from blending transparent pixels into the border of the
// picture.
TEST(AtlasPackerTest, EdgesRepeatIntoTheGutter) {
    Canvas red(4, 4, 1);
    red.fill(Shape::rect(0, 0, 4, 4), Color{1, 0, 0, 1});
    const PackedAtlas atlas = packAtlas({{"red", &red}});
    const AtlasRegion& r = atlas.regions[0];
    const uint8_t* left = &atlas.page.rgba[(static_cast<size_t>(r.y) * atlas.page.width + r.x - 1) * 4];
    const uint8_t* beyond = &atlas.page.rgba[(static_cast<size_t>(r.y) * atlas.page.width + r.x - 2) * 4];
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(beyond[3], 0);
}

TEST(DeterminismTest, PicturesAndSoundsComeOutByteForByte) {
    FontLibrary fonts;
    TextPainter text(fonts);
    std::vector<PictureSpec> some;
    for (const std::string name : {"button_blank", "title", "cloud_2", "man_dash", "tier_3"}) {
        some.push_back(*manifest().findPicture(name));
    }
    // Both rounds use the same text painter, so anything it keeps from the first round that
    // altered the second would show as a difference.
    const auto first = renderPictures(some, manifest().palette, text, 2);
    const auto second = renderPictures(some, manifest().palette, text, 2);
    for (const PictureSpec& spec : some) {
        EXPECT_EQ(first.at(spec.name).toPng(), second.at(spec.name).toPng()) << spec.name;
    }
    // This is simply the first sound in the manifest, so reordering the manifest changes which one
    // is tested.
    const json& chime = manifest().sounds.front().params;
    EXPECT_EQ(encodeMp3(synthesize(chime)), encodeMp3(synthesize(chime)));
}

// Each semitone multiplies the frequency by 2^(1/12). C5 lies 3 above A4, so 440 * 2^(3/12) =
// 523.25, and Eb3 lies 18 below, so 440 * 2^(-18/12) = 155.56.
TEST(SoundSynthTest, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_FLOAT_EQ(noteFrequency("A4"), 440.0f);
    EXPECT_NEAR(noteFrequency("C5"), 523.25f, 0.01f);
    EXPECT_NEAR(noteFrequency("C#5"), 554.37f, 0.01f);
    EXPECT_NEAR(noteFrequency("Eb3"), 155.56f, 0.01f);
    EXPECT_NEAR(noteFrequency("A5"), 880.0f, 0.01f);
    // These are an empty name, a letter outside A to G, and names that lack an octave, with and
    // without an accidental.
    for (const std::string bad : {"", "H4", "A", "C#", "Ab"}) {
        EXPECT_THROW(noteFrequency(bad), std::invalid_argument) << bad;
    }
}

TEST(SoundSynthTest, SoundsAreNormalisedToTheirLevelAndStartAndEndSilent) {
    for (const std::string level : {"effect", "win", "lose"}) {
        // The voice has a gain of 3, so the sound can meet its level and stay under the peak
        // ceiling only if the result is scaled.
        const std::vector<float> s = synthesize(
            json::parse(R"({"voices": [{"wave": "square", "f": [220], "d": 0.2, "gain": 3}], "level": ")" +
                        level + "\"}"));
        ASSERT_EQ(s.size(), static_cast<size_t>(0.2 * kSampleRate));
        EXPECT_NEAR(momentaryLoudness(s, kSampleRate), loudnessTarget(level), 0.05f) << level;
        EXPECT_LT(truePeak(s), kSynthPeakCeiling + 0.01f) << level;
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
    }
    // A click too short to reach the level is as loud as the ceiling allows.
    const std::vector<float> click = synthesize(json::parse(R"({"voices": [{"wave": "noise", "d": 0.01}]})"));
    EXPECT_NEAR(truePeak(click), kSynthPeakCeiling, 0.01f);
    EXPECT_LT(momentaryLoudness(click, kSampleRate), loudnessTarget("effect"));
    // A description without voices and one with an unknown level are both refused.
    EXPECT_THROW(synthesize(json::object()), std::invalid_argument);
    EXPECT_THROW(synthesize(json::parse(R"({"voices": [{"d": 0.1}], "level": "deafening"})")),
                 std::invalid_argument);
}

TEST(SoundSynthTest, TheFountainLoopRunsIntoItsStartWithoutAJump) {
    const SoundSpec* water = nullptr;
    for (const SoundSpec& s : manifest().sounds) {
        if (s.name == "water_fountain") {
            water = &s;
        }
    }
    ASSERT_NE(water, nullptr);
    const std::vector<float> s = synthesize(water->params);
    double typicalStep = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        typicalStep += std::abs(s[i] - s[i - 1]);
    }
    // The mean step between neighbouring samples is the yardstick for the seam, so the check does
    // not depend on how loud the sound is.
    typicalStep /= static_cast<double>(s.size() - 1);
    EXPECT_LT(std::abs(s.front() - s.back()), 4 * typicalStep);
    // Cut where it crosses zero, so the silence around a decoded file meets it without a step.
    EXPECT_LE(s.back(), 0.0f);
    EXPECT_GT(s.front(), 0.0f);
    // With the signs checked above, this sum is the jump from the last sample to the first. For a
    // typical step of 0.05 it must stay below 0.01, where the earlier check alone would allow 0.2.
    EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 0.2f * typicalStep);
    // Two samples from the inside must not both be zero, so a loop that is silent there does not
    // pass.
    EXPECT_GT(std::abs(s[s.size() / 2]) + std::abs(s[s.size() / 3]), 0.0f);
}

}  // namespace
}  // namespace assetgen::testing
