/*
 * Builds a sound by adding voices into one float buffer, closing its two ends and scaling the
 * whole mix once. Melodies are first expanded into ordinary voices, so a single renderer handles
 * everything. The buffer is sized before rendering starts, and whatever a voice would write
 * outside it is dropped. One random generator, seeded from the description, is shared by the
 * voices in turn, so reordering them changes the noise each one gets.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Loudness.h"
#include "Random.h"

namespace assetgen {

namespace {

using nlohmann::json;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Phase is counted in cycles, not radians, and only its fraction is used, so callers may let it
// grow. The triangle is 1 at t = 0, 0 at 0.25 and -1 at 0.5. Noise ignores the phase and takes a
// fresh random number on every call.
float wave(const std::string& kind, float phase, Random& noise) {
    const float t = phase - std::floor(phase);
    if (kind == "sine") {
        return std::sin(kTwoPi * t);
    }
    if (kind == "triangle") {
        return 4 * std::abs(t - 0.5f) - 1;
    }
    if (kind == "square") {
        return t < 0.5f ? 0.7f : -0.7f;
    }
    if (kind == "saw") {
        return 2 * t - 1;
    }
    if (kind == "noise") {
        return noise.between(-1, 1);
    }
    throw std::invalid_argument("unknown wave: " + kind);
}

// A "note" wins over "f"; with neither, the voice sounds at 440 Hz.
float startFrequency(const json& voice) {
    if (voice.contains("note")) {
        return noteFrequency(voice["note"].get<std::string>());
    }
    if (voice.contains("f")) {
        return voice["f"].at(0).get<float>();
    }
    return 440;
}

// Without a second "f" value the end equals the start, which makes the glide ratio 1 and keeps the
// pitch steady.
float endFrequency(const json& voice) {
    if (voice.contains("f") && voice["f"].size() > 1) {
        return voice["f"].at(1).get<float>();
    }
    return startFrequency(voice);
}

// Mixes one voice into the buffer, shifted by offset seconds and by semitones, which synthesize
// uses for repeats. "d" is required; the other fields have defaults.
void renderVoice(const json& voice, float offset, float semitones, std::vector<float>& out, Random& noise) {
    const std::string kind = voice.value("wave", "sine");
    const float start = voice.value("t", 0.0f) + offset;
    const float duration = voice.at("d").get<float>();
    // The attack is a divisor in the envelope, so it is held at 1 ms or more.
    const float attack = std::max(0.001f, voice.value("a", 0.005f));
    const float decay = voice.value("decay", 0.0f);
    const float gain = voice.value("gain", 0.5f);
    const float bend = std::pow(2.0f, semitones / 12);
    const float f0 = startFrequency(voice) * bend, f1 = endFrequency(voice) * bend;
    float vibratoDepth = 0, vibratoRate = 0;
    if (voice.contains("vibrato")) {
        vibratoDepth = voice["vibrato"].at(0).get<float>();
        vibratoRate = voice["vibrato"].at(1).get<float>();
    }
    const float lowpass = voice.value("lowpass", 0.0f), highpass = voice.value("highpass", 0.0f);
    // One-pole filter coefficients: a 1000 Hz low-pass gives 1 - exp(-0.142), about 0.13, so each
    // sample moves 13% of the way to its input.
    const float lowAlpha = lowpass > 0 ? 1 - std::exp(-kTwoPi * lowpass / kSampleRate) : 1;
    const float highAlpha = highpass > 0 ? std::exp(-kTwoPi * highpass / kSampleRate) : 0;
    const int first = static_cast<int>(start * kSampleRate);
    const int count = static_cast<int>(duration * kSampleRate);
    float phase = 0, low = 0, highIn = 0, highOut = 0;
    // The release lasts 20 ms, or 30% of a short voice: 0.05 s of sound gets 15 ms.
    const float release = std::min(0.02f, duration * 0.3f);
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        // Skipped samples advance neither the phase nor the filters, while the envelope still
        // counts from the voice's own start.
        if (at < 0 || at >= static_cast<int>(out.size())) {
            continue;
        }
        const float t = static_cast<float>(i) / kSampleRate;
        const float progress = t / duration;
        // The glide covers equal ratios in equal times: from 200 to 800 Hz it passes 400 at the
        // halfway point. The ratio needs a nonzero starting frequency.
        float f = f0 * std::pow(f1 / f0, progress);
        if (vibratoDepth > 0) {
            f *= std::pow(2.0f, vibratoDepth * std::sin(kTwoPi * vibratoRate * t) / 12);
        }
        // Adding up the phase, rather than multiplying frequency by time, keeps the waveform
        // continuous while glide and vibrato change the frequency.
        phase += f / kSampleRate;
        float s = wave(kind, phase, noise);
        if (lowpass > 0) {
            low += lowAlpha * (s - low);
            s = low;
        }
        if (highpass > 0) {
            // Passes changes and lets a constant input die away. It runs on the low-passed signal,
            // so using both filters leaves a band.
            highOut = highAlpha * (highOut + s - highIn);
            highIn = s;
            s = highOut;
        }
        float envelope = std::min(1.0f, t / attack);
        envelope *= decay > 0 ? std::exp(-decay * t) : 1.0f;
        // Reaches zero as t nears the duration, so the voice does not end on a step.
        envelope *= std::min(1.0f, (duration - t) / release);
        out[static_cast<size_t>(at)] += s * envelope * gain;
    }
}

// Turns each note into a voice one step after the last. Null and "-" are rests that only move time
// on. By default a note lasts two steps, so it rings into the next one.
std::vector<json> expandMelody(const json& melody) {
    std::vector<json> voices;
    const float step = melody.value("step", 0.12f);
    float t = melody.value("t", 0.0f);
    for (const auto& note : melody.at("notes")) {
        if (note.is_null() || note == "-") {
            t += step;
            continue;
        }
        json voice{{"wave", melody.value("wave", "triangle")},
                   {"note", note},
                   {"t", t},
                   {"d", melody.value("d", step * 2)},
                   {"a", melody.value("a", 0.004f)},
                   {"decay", melody.value("decay", 4.0f)},
                   {"gain", melody.value("gain", 0.35f)}};
        voices.push_back(voice);
        for (const auto& interval : melody.value("chord", json::array())) {
            json upper = voice;
            // Each chord interval becomes a voice of its own: 4 semitones above A4 is 440 *
            // 2^(4/12), about 554 Hz. "note" has to be erased because startFrequency would prefer
            // it to "f".
            upper["f"] = json::array(
                {noteFrequency(note.get<std::string>()) * std::pow(2.0f, interval.get<float>() / 12)});
            upper.erase("note");
            upper["gain"] = voice["gain"].get<float>() * 0.6f;
            voices.push_back(upper);
        }
        t += step;
    }
    return voices;
}

// A loop file starts and ends between two samples that straddle zero, where the signal is quietest, so the
// encoder's silence at either end meets it without a step and every repeat runs on without a click.
void startAtQuietestZeroCrossing(std::vector<float>& samples) {
    // Index 0 stands for the present seam between the last and first samples, so the buffer stays
    // as it is unless a quieter crossing exists. The samples must not be empty.
    size_t best = 0;
    float quietest = std::abs(samples.back()) + std::abs(samples.front());
    for (size_t i = 1; i < samples.size(); ++i) {
        const bool rising = samples[i - 1] <= 0 && samples[i] > 0;
        const float step = std::abs(samples[i - 1]) + std::abs(samples[i]);
        if (rising && step < quietest) {
            quietest = step;
            best = i;
        }
    }
    std::rotate(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(best), samples.end());
}

// A few milliseconds in and out, so a sound never starts or stops on a step.
void fadeEnds(std::vector<float>& samples) {
    // About 176 samples at 44100 Hz, capped at half the sound so the two ramps never overlap.
    const size_t fade = std::min(samples.size() / 2, static_cast<size_t>(0.004f * kSampleRate));
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

// To the level's loudness, unless that would take the true peak over the ceiling: then as loud as the ceiling
// allows (a short click cannot be as loud as a chord without clipping).
void normalise(std::vector<float>& samples, float targetLufs) {
    const float loudness = momentaryLoudness(samples, kSampleRate);
    // A loudness that is not finite, as for silence, yields no usable gain, so the samples stay
    // unchanged.
    if (!std::isfinite(loudness)) {
        return;
    }
    const float headroom = kSynthPeakCeiling - truePeak(samples);
    // Both terms are in decibels: if the target asks for +6 but only 3 remain under the ceiling,
    // the gain is +3 dB, a factor of about 1.41.
    const float gainDb = std::min(targetLufs - loudness, headroom);
    const float gain = std::pow(10.0f, gainDb / 20);
    for (float& s : samples) {
        s *= gain;
    }
}

// The last repeat starts count - 1 intervals after the first: t 0.5, d 0.2, every 0.1 and count 4
// end at 1.0 s.
float endOf(const json& voice) {
    float end = voice.value("t", 0.0f) + voice.at("d").get<float>();
    if (voice.contains("repeat")) {
        end += voice["repeat"].value("every", 0.0f) * (voice["repeat"].value("count", 1) - 1);
    }
    return end;
}

}  // namespace

// Counts semitones from A4, with octaves changing at C: C5 is 0 - 9 + 12 = 3 steps up, about 523
// Hz, and Eb3 is 3 - 9 - 12 = -18, about 156 Hz.
float noteFrequency(const std::string& name) {
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("not a note: " + name);
    }
    int semitone = offsets[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // stoi would also accept a space or a sign, so a digit is demanded first; this rules out
    // negative octaves.
    if (at >= name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) {
        throw std::invalid_argument("not a note: " + name);
    }
    const int octave = std::stoi(name.substr(at));
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0f * std::pow(2.0f, fromA4 / 12.0f);
}

std::vector<float> synthesize(const json& description) {
    std::vector<json> voices;
    for (const auto& voice : description.value("voices", json::array())) {
        voices.push_back(voice);
    }
    for (const auto& melody : description.value("melodies", json::array())) {
        for (json& voice : expandMelody(melody)) {
            voices.push_back(std::move(voice));
        }
    }
    if (voices.empty()) {
        throw std::invalid_argument("a sound needs at least one voice");
    }
    float length = description.value("length", 0.0f);
    if (length <= 0) {
        for (const json& voice : voices) {
            length = std::max(length, endOf(voice));
        }
    }
    const bool loop = description.value("loop", false);
    // A loop is rendered longer than its final length; the extra tail is what gets folded over the
    // head.
    const float overlap = loop ? description.value("crossfade", 0.25f) : 0.0f;
    std::vector<float> samples(static_cast<size_t>((length + overlap) * kSampleRate), 0.0f);
    Random noise(description.value("seed", 7));
    for (const json& voice : voices) {
        const int count = voice.contains("repeat") ? voice["repeat"].value("count", 1) : 1;
        const float every = voice.contains("repeat") ? voice["repeat"].value("every", 0.0f) : 0.0f;
        const float detune = voice.contains("repeat") ? voice["repeat"].value("detune", 0.0f) : 0.0f;
        for (int i = 0; i < count; ++i) {
            renderVoice(voice, i * every, i * detune, samples, noise);
        }
    }
    const size_t body = static_cast<size_t>(length * kSampleRate);
    if (loop) {
        // Fold the tail over the head so the last sample runs into the first.
        const size_t fade = samples.size() - body;
        for (size_t i = 0; i < fade; ++i) {
            const float t = static_cast<float>(i) / fade;
            // At i = 0 the result is wholly samples[body], the natural successor of the last
            // sample kept, so the wrap is continuous; the head then takes over linearly.
            samples[i] = samples[i] * t + samples[body + i] * (1 - t);
        }
        samples.resize(body);
        startAtQuietestZeroCrossing(samples);
    } else {
        fadeEnds(samples);
    }
    // Comes last because the crossfade and the end fades change the loudness and peak measured
    // here.
    normalise(samples, loudnessTarget(description.value("level", "effect")));
    return samples;
}

}  // namespace assetgen
