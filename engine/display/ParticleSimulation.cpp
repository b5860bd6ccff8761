/*
 * Simulates the flight of particles in steps of any length. A step first moves and ages the living
 * particles, then removes the expired ones, then creates new ones, and finally counts down the
 * emission time. Births are kept as a fractional debt between steps, so the rate does not depend
 * on the frame rate. Random variation is drawn when a particle is born; from then on its course
 * follows from its stored rates, the gravity and the emitter position.
 */
#include "engine/display/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

float clampUnit(double value) {
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

}  // namespace

ParticleSimulation::ParticleSimulation(ParticleConfig config, std::uint32_t seed)
    : config_(std::move(config)), random_(seed) {}

void ParticleSimulation::setEmitterPosition(double x, double y) {
    emitterX_ = x;
    emitterY_ = y;
}

void ParticleSimulation::start() {
    start(config_.duration);
}

// Calling this while emitting replaces the time left; living particles and the birth debt are
// kept.
void ParticleSimulation::start(double seconds) {
    emitting_ = true;
    emitSecondsLeft_ = seconds;
}

void ParticleSimulation::stop(bool clear) {
    emitting_ = false;
    // Dropping the fraction of a birth still owed keeps it from carrying over into the next start.
    birthDebt_ = 0.0;
    if (clear) {
        particles_.clear();
    }
}

void ParticleSimulation::advance(double seconds) {
    if (seconds <= 0.0) {
        return;
    }
    for (Particle& p : particles_) {
        p.age += seconds;
        const double dx = p.x - emitterX_;
        const double dy = p.y - emitterY_;
        const double distance = std::hypot(dx, dy);
        // Within 0.01 points of the emitter there is no usable direction, so radial and tangential
        // pull are zero there, which also avoids dividing by zero.
        const double radialX = distance > 0.01 ? dx / distance : 0.0;
        const double radialY = distance > 0.01 ? dy / distance : 0.0;
        // Tangential acceleration turns the radial direction a quarter clockwise on screen.
        const double accelerationX =
            radialX * p.radialAcceleration - radialY * p.tangentialAcceleration + config_.gravityX;
        const double accelerationY =
            radialY * p.radialAcceleration + radialX * p.tangentialAcceleration + config_.gravityY;
        // Velocity is updated before position, so this step's acceleration already counts in the
        // move. From rest, an acceleration of 100 over 0.1 seconds gives a velocity of 10 and a
        // move of 1 point.
        p.velocityX += accelerationX * seconds;
        p.velocityY += accelerationY * seconds;
        p.x += p.velocityX * seconds;
        p.y += p.velocityY * seconds;
        p.size = std::max(0.0, p.size + p.sizePerSecond * seconds);
        p.rotation += p.rotationPerSecond * seconds;
        p.color = {clampUnit(p.color.red + p.colorPerSecond.red * seconds),
                   clampUnit(p.color.green + p.colorPerSecond.green * seconds),
                   clampUnit(p.color.blue + p.colorPerSecond.blue * seconds),
                   clampUnit(p.color.alpha + p.colorPerSecond.alpha * seconds)};
    }
    // Runs before the births so that places freed in this step can be filled at once.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifespan; });

    if (!emitting_) {
        return;
    }
    if (config_.lifespan.value > 0.0 && config_.maxParticles > 0) {
        // At 100 particles and a lifespan of 2 seconds this is 50 births per second. A step of
        // 0.05 seconds adds 2.5 to the debt, so two are due now and 0.5 waits for the next step.
        // The condition above keeps the divisor positive.
        const double birthsPerSecond = config_.maxParticles / config_.lifespan.value;
        birthDebt_ += seconds * birthsPerSecond;
        while (birthDebt_ >= 1.0) {
            // The debt is paid even when the emitter is full, so missed births do not burst out
            // later when places come free.
            birthDebt_ -= 1.0;
            if (particles_.size() < static_cast<std::size_t>(config_.maxParticles)) {
                spawn();
            }
        }
        // A long frame owes no more births than the emitter can hold.
        birthDebt_ = std::min(birthDebt_, static_cast<double>(config_.maxParticles));
    }
    // Counted down after the births, so the step in which the time runs out still emits for its
    // full length. A negative time skips this and emission goes on.
    if (emitSecondsLeft_ >= 0.0) {
        emitSecondsLeft_ -= seconds;
        if (emitSecondsLeft_ <= 1e-9) {  // sums of frame times fall a hair short
            stop();
        }
    }
}

// Expects the caller to have checked for room. A lifespan drawn at or below zero yields no
// particle, and the return protects the divisions by lifespan below.
void ParticleSimulation::spawn() {
    const double lifespan = vary(config_.lifespan);
    if (lifespan <= 0.0) {
        return;
    }
    Particle p;
    p.lifespan = lifespan;
    p.x = emitterX_ + config_.sourceVarianceX * std::uniform_real_distribution(-1.0, 1.0)(random_);
    p.y = emitterY_ + config_.sourceVarianceY * std::uniform_real_distribution(-1.0, 1.0)(random_);
    const double angle = vary(config_.angle) * kRadiansPerDegree;
    const double speed = vary(config_.speed);
    p.velocityX = std::cos(angle) * speed;
    p.velocityY = std::sin(angle) * speed;
    p.radialAcceleration = vary(config_.radialAcceleration);
    p.tangentialAcceleration = vary(config_.tangentialAcceleration);

    p.size = std::max(0.0, vary(config_.startSize));
    // Rates are chosen to reach the finish value just as the lifespan ends: from 10 to 30 over 2
    // seconds is 10 points per second.
    p.sizePerSecond = (std::max(0.0, vary(config_.finishSize)) - p.size) / lifespan;
    p.rotation = vary(config_.rotationStart);
    p.rotationPerSecond = (vary(config_.rotationEnd) - p.rotation) / lifespan;

    p.color = vary(config_.startColor, config_.startColorVariance);
    const ParticleColor finish = vary(config_.finishColor, config_.finishColorVariance);
    p.colorPerSecond = {static_cast<float>((finish.red - p.color.red) / lifespan),
                        static_cast<float>((finish.green - p.color.green) / lifespan),
                        static_cast<float>((finish.blue - p.color.blue) / lifespan),
                        static_cast<float>((finish.alpha - p.color.alpha) / lifespan)};
    particles_.push_back(p);
}

// Uniform between value - variance and value + variance, so 50 with 10 gives 40 to 60. Zero
// variance draws no random number, so making it nonzero shifts the later draws for the same seed.
double ParticleSimulation::vary(const ParticleRange& range) {
    if (range.variance == 0.0) {
        return range.value;
    }
    return range.value + range.variance * std::uniform_real_distribution(-1.0, 1.0)(random_);
}

ParticleColor ParticleSimulation::vary(const ParticleColor& color, const ParticleColor& variance) {
    return {clampUnit(vary({color.red, variance.red})), clampUnit(vary({color.green, variance.green})),
            clampUnit(vary({color.blue, variance.blue})), clampUnit(vary({color.alpha, variance.alpha}))};
}

}  // namespace engine
