#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/display/ParticleConfig.h"

namespace engine {

struct Particle {
    double x = 0.0;
    double y = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    double radialAcceleration = 0.0;
    double tangentialAcceleration = 0.0;
    ParticleColor color;
    ParticleColor colorPerSecond;
    double size = 0.0;  // points
    double sizePerSecond = 0.0;
    double rotation = 0.0;  // degrees
    double rotationPerSecond = 0.0;
    double age = 0.0;
    double lifespan = 0.0;
};

// The moving part of a gravity emitter, without any drawing: particles are born at the emitter
// (within its position variance) at maxParticles / lifespan per second, never more than
// maxParticles alive at once, and fly under speed, gravity and radial/tangential acceleration.
class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleConfig config, std::uint32_t seed = std::random_device{}());

    const ParticleConfig& config() const { return config_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Where new particles are born, in the emitter's own coordinates.
    void setEmitterPosition(double x, double y);
    double emitterX() const { return emitterX_; }
    double emitterY() const { return emitterY_; }

    // Emits for `seconds` (negative: until stopped; the config's duration when not given).
    void start();
    void start(double seconds);
    // No new particles; those alive finish their flight unless `clear` removes them at once.
    void stop(bool clear = false);
    bool emitting() const { return emitting_; }

    // Moves every particle by `seconds`, removes those whose life is over, then gives birth to the
    // particles that are due.
    void advance(double seconds);

private:
    void spawn();
    double vary(const ParticleRange& range);
    ParticleColor vary(const ParticleColor& color, const ParticleColor& variance);

    ParticleConfig config_;
    std::mt19937 random_;
    std::vector<Particle> particles_;
    double emitterX_ = 0.0;
    double emitterY_ = 0.0;
    bool emitting_ = false;
    double emitSecondsLeft_ = -1.0;
    double birthDebt_ = 0.0;
};

}  // namespace engine
