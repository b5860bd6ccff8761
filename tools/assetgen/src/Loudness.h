#pragma once

#include <string>
#include <vector>

namespace assetgen {

// How loud a sound of each kind is made, as its loudest momentary loudness (LUFS, mono): every effect alike,
// wins and coins above them, the losing horn below, the ambient loops and machine music well under all.
// Throws std::invalid_argument on an unknown level.
float loudnessTarget(const std::string& level);

// No sound goes above this true peak (dBFS) once made, nor above kDecodedPeakCeiling once encoded and
// decoded.
constexpr float kSynthPeakCeiling = -2.0f;
constexpr float kDecodedPeakCeiling = -1.0f;

// The loudest 400 ms of the samples (shorter sounds count as padded with silence), K-weighted as broadcast
// loudness meters weigh it, in LUFS; −inf for silence.
float momentaryLoudness(const std::vector<float>& samples, int sampleRate);

// The highest level the samples reach between samples as well as on them (four times oversampled), in dBFS.
float truePeak(const std::vector<float>& samples);

}  // namespace assetgen
