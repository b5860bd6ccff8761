// Any bytes as a particle config: either a ParticleConfigError or an emitter that runs a few
// frames without ever holding more than its maximum of particles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/display/ParticleSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::ParticleSimulation simulation(engine::parseParticleConfigXml(text), 1);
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
