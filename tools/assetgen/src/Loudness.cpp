/*
 * Supplies target levels for kinds of sound and measures the loudness and peak of float samples.
 * momentaryLoudness runs the samples through two Biquad filters in series and averages the squared
 * output over sliding windows, while truePeak interpolates between samples with a windowed sinc.
 * Both measurements give minus infinity for silence or empty input.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>

namespace assetgen {

namespace {

// Second-order filter whose a1 and a2 are already divided by a0. It remembers the last two inputs
// and outputs, so an instance serves one signal, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K weighting, for any sample rate: a high shelf of +4 dB above about 1.7 kHz, which
// stands for the head, and a high pass at 38 Hz.
Biquad headShelf(int rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    // vh is the gain as a factor, about 1.585 for 4 dB. The coefficients below pass a constant
    // signal at gain 1 and reach vh at half the sample rate.
    const double vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad lowCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    // The first three coefficients sum to zero, which is what removes a constant offset.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

constexpr int kOversampling = 4;
constexpr int kTaps = 8;  // input samples on each side of an interpolated one

double windowedSinc(double t) {
    // At zero the formula below would be 0 / 0; its limit is 1.
    if (std::abs(t) < 1e-9) {
        return 1;
    }
    const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / kTaps);
    return std::sin(std::numbers::pi * t) / (std::numbers::pi * t) * window;
}

}  // namespace

float loudnessTarget(const std::string& level) {
    static const std::map<std::string, float> targets{
        {"effect", -18.0f}, {"win", -15.0f}, {"lose", -21.0f}, {"ambient", -26.0f}, {"music", -25.0f}};
    const auto found = targets.find(level);
    if (found == targets.end()) {
        throw std::invalid_argument("unknown loudness level: " + level);
    }
    return found->second;
}

float momentaryLoudness(const std::vector<float>& samples, int sampleRate) {
    Biquad shelf = headShelf(sampleRate), cut = lowCut(sampleRate);
    std::vector<double> power(samples.size() + 1, 0.0);  // running sum of the weighted squares
    for (size_t i = 0; i < samples.size(); ++i) {
        const double weighted = cut.step(shelf.step(samples[i]));
        power[i + 1] = power[i] + weighted * weighted;
    }
    const size_t window = static_cast<size_t>(0.4 * sampleRate);
    const size_t hop = static_cast<size_t>(0.01 * sampleRate);
    double loudest = 0;
    // At 48000 Hz the window is 19200 samples and the hop 480. The test for start == 0 lets a
    // shorter sound through once, still divided by the full window, so 0.1 s of sound reads about
    // 6 dB lower than the same sound held for 0.4 s. The rate must be at least 100, or hop is 0
    // and the loop can't advance.
    for (size_t start = 0; start == 0 || start + window <= samples.size(); start += hop) {
        const size_t end = std::min(samples.size(), start + window);
        loudest = std::max(loudest, (power[end] - power[start]) / static_cast<double>(window));
    }
    if (loudest <= 0) {
        return -std::numeric_limits<float>::infinity();
    }
    // The offset cancels the gain that the K weighting has near 1 kHz.
    return static_cast<float>(-0.691 + 10 * std::log10(loudest));
}

float truePeak(const std::vector<float>& samples) {
    // The interpolation weights of each in-between phase, worked out once.
    static const std::vector<double> weights = [] {
        std::vector<double> w;
        // Phase 0 is left out because it falls on the samples themselves, which truePeak compares
        // directly. The other three phases get 16 weights each, 48 in all.
        for (int phase = 1; phase < kOversampling; ++phase) {
            for (int j = -kTaps + 1; j <= kTaps; ++j) {
                w.push_back(windowedSinc(static_cast<double>(phase) / kOversampling - j));
            }
        }
        return w;
    }();
    constexpr int kSpan = 2 * kTaps;
    double peak = 0;
    const long count = static_cast<long>(samples.size());
    for (long n = 0; n < count; ++n) {
        peak = std::max(peak, static_cast<double>(std::abs(samples[n])));
        for (int phase = 0; phase < kOversampling - 1; ++phase) {
            const double* w = &weights[static_cast<size_t>(phase * kSpan)];
            double value = 0;
            for (int k = 0; k < kSpan; ++k) {
                // Must match the order in which the weights were built: k = 0 is the sample 7
                // before n and k = 15 the one 8 after it. Neighbours outside the sound count as
                // zero.
                const long j = n - kTaps + 1 + k;
                if (j >= 0 && j < count) {
                    value += samples[j] * w[k];
                }
            }
            peak = std::max(peak, std::abs(value));
        }
    }
    return peak > 0 ? static_cast<float>(20 * std::log10(peak)) : -std::numeric_limits<float>::infinity();
}

}  // namespace assetgen
