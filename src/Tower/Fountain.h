#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class ParticleEmitter;
}  // namespace engine

// The fountain on the ground in front of the tower, owned by the map's map layer: a nozzle
// spraying water from the packaged particle description, and the looping water sound, whose
// volume falls as the view climbs the tower.
class Fountain : public engine::Sprite {
public:
    static constexpr const char* SOUND = "water_fountain";
    static constexpr const char* PARTICLE_FILE = "particles/fountain.xml";

    explicit Fountain(bool autoStart = true);
    static std::shared_ptr<Fountain> create(bool autoStart = true);

    void startFountain();
    void stopFountain();
    // The view's distance from the ground, in points; full volume at 0, silent from 300 on.
    void setFountainDistance(float distance);
    static double volumeForDistance(float distance);

    // Null when the packaged description could not be read.
    const std::shared_ptr<engine::ParticleEmitter>& emitter() const { return emitter_; }

    void destroy() override;

private:
    void addEmitter();

    std::shared_ptr<engine::ParticleEmitter> emitter_;
};
