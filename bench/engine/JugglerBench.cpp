/*
 * Times the Juggler under a steady load of endless tweens and under a constant turnover of short
 * ones.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/Juggler.h"

namespace {

// Offers the getters and setters that the tweens animate, over plain floats, so little besides the
// juggler's own work is timed.
struct Particle {
    float x_ = 0.0f, y_ = 0.0f, alpha_ = 1.0f;
    float x() const { return x_; }
    void setX(float value) { x_ = value; }
    float y() const { return y_; }
    void setY(float value) { y_ = value; }
    float alpha() const { return alpha_; }
    void setAlpha(float value) { alpha_ = value; }
};

// One 60 Hz frame of a juggler busy with 10,000 endless tweens of three properties each.
void BM_JugglerAdvanceTenThousandTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    engine::Juggler juggler;
    std::vector<std::shared_ptr<Particle>> particles;
    particles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto particle = std::make_shared<Particle>();
        // Durations run from 1.0 to 1.6 seconds in seven steps, so the tweens do not all reverse
        // in the same frame.
        juggler.tween(particle, 1.0 + static_cast<double>(i % 7) * 0.1, engine::Ease::sineInOut)
            .moveTo(320.0f, 160.0f)
            .fadeTo(0.0f)
            .repeat(engine::Tween::forever)
            .reverse();
        particles.push_back(std::move(particle));
    }
    for (auto _ : state) {
        juggler.advanceTime(1.0 / 60.0);
    }
    // Counts each tween in each frame as one item, so the reported rate is tweens advanced per
    // second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_JugglerAdvanceTenThousandTweens)->Arg(10'000);

// Scheduling and running the short-lived tweens and calls a busy screen makes every frame.
void BM_JugglerCreateAndFinishTweens(benchmark::State& state) {
    engine::Juggler juggler;
    auto particle = std::make_shared<Particle>();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            juggler.tween(particle, 0.1).moveTo(1.0f, 2.0f).onComplete(particle, [] {});
            juggler.delayedCall(particle, 0.05, [] {});
        }
        // Seven frames make about 0.117 seconds, past both the 0.05-second calls and the
        // 0.1-second tweens, so each batch ends before the next begins. Six would come to just
        // 0.1, where rounding could leave tweens unfinished.
        for (int frame = 0; frame < 7; ++frame) {
            juggler.advanceTime(1.0 / 60.0);
        }
    }
}
BENCHMARK(BM_JugglerCreateAndFinishTweens);

}  // namespace
