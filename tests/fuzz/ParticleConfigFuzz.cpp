// Any bytes as a particle config: either a ParticleConfigError or an emitter that runs a few
// frames without ever holding more than its maximum of particles.
//
// The parser takes every maximum up to a million; the simulation runs with at most 512 particles,
// more than the game's emitters use (140), through the same code. Otherwise the fuzzer soon
// prefers configs that birth a million particles a frame and slows to a few hundred inputs a
// second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/display/ParticleSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr int kSimulatedParticles = 512;
    try {
        auto config = engine::parseParticleConfigXml(text);
        config.maxParticles = std::min(config.maxParticles, kSimulatedParticles);
        engine::ParticleSimulation simulation(std::move(config), 1);
        simulation.start();
        for (int frame = 0; frame < 5; ++frame) {
            simulation.advance(1.0 / 60.0);
            if (simulation.particles().size() > static_cast<std::size_t>(simulation.config().maxParticles)) {
                std::abort();
            }
        }
    } catch (const engine::ParticleConfigError&) {
    }
    return 0;
}
