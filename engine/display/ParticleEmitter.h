#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>

#include "engine/animation/Animatable.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/ParticleSimulation.h"

namespace engine {

class Texture;

// A particle effect in the display tree: every particle is the texture, centred on the
// particle, sized, turned, coloured and faded as its simulation says, in the emitter's own
// coordinates. A juggler drives it; it takes no touches.
class ParticleEmitter : public DisplayObject, public Animatable {
public:
    ParticleEmitter(ParticleConfig config, std::shared_ptr<Texture> texture,
                    std::uint32_t seed = std::random_device{}());
    static std::shared_ptr<ParticleEmitter> create(ParticleConfig config, std::shared_ptr<Texture> texture,
                                                   std::uint32_t seed = std::random_device{}()) {
        return std::make_shared<ParticleEmitter>(std::move(config), std::move(texture), seed);
    }
    // Throws ParticleConfigError when the XML is not a usable emitter.
    static std::shared_ptr<ParticleEmitter> fromXml(std::string_view xml, std::shared_ptr<Texture> texture);

    // Emits for the config's duration, or for `seconds` (negative: until stopped).
    void start() { simulation_.start(); }
    void start(double seconds) { simulation_.start(seconds); }
    void stop(bool clear = false) { simulation_.stop(clear); }
    bool isEmitting() const { return simulation_.emitting(); }
    int numParticles() const { return static_cast<int>(simulation_.particles().size()); }

    // Where particles are born, in the emitter's coordinates (the origin unless moved).
    void setEmitterPosition(float x, float y) { simulation_.setEmitterPosition(x, y); }
    const ParticleSimulation& simulation() const { return simulation_; }

    // Live particles move every step, so a frame with any to show is a frame to draw.
    void advanceTime(double seconds) override;
    void render(Painter& painter, const RenderState& state) const override;
    std::shared_ptr<DisplayObject> hitTest(Point) override { return nullptr; }

protected:
    Rectangle boundsThrough(const Matrix& localToTarget) const override;

private:
    ParticleSimulation simulation_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
