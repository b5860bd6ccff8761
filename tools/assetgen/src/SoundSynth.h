#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Renders a sound description to mono samples in -1..1.
//
// A description holds "voices", each a tone or a noise: "wave" (sine, triangle, square, saw, noise), "f"
// [start, end] in hertz or "note" ("C5", "F#4"), "t" start and "d" length in seconds, "a" attack and "decay"
// (exponential decay rate per second; 0 for a flat tone with a release), "gain", "lowpass"/"highpass" in
// hertz for noise, "vibrato" [depth in semitones, rate in hertz], and "repeat" {"count", "every", "detune"
// semitones per repeat}. "melody" is a shorthand for a list of notes: {"wave", "notes": [...], "step", "d",
// "gain", "chord": semitones above}. "length" fixes the length; "loop" makes the end run into the start
// without a seam, starting and ending at a zero crossing. "level" (effect, win, lose, ambient, music) sets
// the loudness it is normalised to (Loudness.h), its true peak kept under the ceiling; a sound that does not
// loop is faded over a few milliseconds at both ends.
std::vector<float> synthesize(const nlohmann::json& description);

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; throws on anything else.
float noteFrequency(const std::string& name);

}  // namespace assetgen
