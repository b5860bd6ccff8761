#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

struct ParticleColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    bool operator==(const ParticleColor&) const = default;
};

// A value and how far each particle may stray from it either way (value ± variance).
struct ParticleRange {
    double value = 0.0;
    double variance = 0.0;

    bool operator==(const ParticleRange&) const = default;
};

// A gravity particle emitter as the common particle editors save it (`particleEmitterConfig`).
// Coordinates are the stage's: y grows downwards and angles turn clockwise, so an angle of 270
// sprays straight up and a positive gravity y pulls down.
struct ParticleConfig {
    std::string textureName;
    double sourceVarianceX = 0.0;
    double sourceVarianceY = 0.0;

    ParticleRange lifespan;  // seconds
    ParticleRange speed;     // points per second
    ParticleRange angle;     // degrees
    double gravityX = 0.0;   // points per second²
    double gravityY = 0.0;
    ParticleRange radialAcceleration;
    ParticleRange tangentialAcceleration;

    ParticleRange startSize;  // points
    ParticleRange finishSize;
    ParticleRange rotationStart;  // degrees
    ParticleRange rotationEnd;

    ParticleColor startColor;
    ParticleColor startColorVariance;
    ParticleColor finishColor;
    ParticleColor finishColorVariance;

    int maxParticles = 0;
    // Seconds of emission after start; negative emits until stopped.
    double duration = -1.0;
    // A destination factor of one (770/1) adds light instead of covering what lies behind.
    bool additive = false;
};

class ParticleConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Element names are matched in any letter case (editors disagree on "particleLifeSpan",
// "FinishParticleSizeVariance"); an element that is absent reads as zero. Throws
// ParticleConfigError on malformed XML, a wrong root, a value that is not a number, a negative
// particle count or lifespan, and emitter types other than gravity.
ParticleConfig parseParticleConfigXml(std::string_view xml);

}  // namespace engine
