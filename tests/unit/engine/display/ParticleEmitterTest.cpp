/*
 * Runs a ParticleEmitter inside a small display tree and inspects the quads it paints. A Juggler
 * advances the emitter, the parent layer is rendered into a QuadCollector, and each collected quad
 * is compared with the particle at the same index in the simulation. A second test covers building
 * an emitter from XML, including the refusal of a wrong root element.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/Painter.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "support/QuadCollector.h"

namespace engine {
namespace {

// At 8 by 8 it differs from the particle size of 6 used below, so quads sized from the texture
// would fail the corner checks.
class DropTexture : public Texture {
public:
    float width() const override { return 8.0f; }
    float height() const override { return 8.0f; }
};

// Thirty particles over a one-second life make 30 births per second. Start and finish values match
// and no speed is set, so size, colour and position stay constant and the expected corners can be
// worked out by hand.
ParticleConfig sparks() {
    ParticleConfig config;
    config.maxParticles = 30;
    config.lifespan = {1.0, 0.0};
    config.startSize = {6.0, 0.0};
    config.finishSize = {6.0, 0.0};
    config.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    config.finishColor = {1.0f, 0.5f, 0.0f, 1.0f};
    config.sourceVarianceX = 20;
    config.additive = true;
    return config;
}

TEST(ParticleEmitterTest, DrawsEachParticleAsATintedQuadCentredOnIt) {
    Juggler juggler;
    auto layer = Sprite::create();
    layer->setAlpha(0.5f);
    layer->setTint(0x0000FF);  // blue kills the spark's red and green
    auto emitter = ParticleEmitter::create(sparks(), std::make_shared<DropTexture>(), 11);
    emitter->setPosition(100, 200);
    layer->addChild(emitter);
    juggler.addWeak(emitter);
    emitter->start();
    // Half a second passes, enough for about 15 births and too short for a death.
    for (int i = 0; i < 30; ++i) {
        juggler.advanceTime(1.0 / 60.0);
    }
    // Without this the loop below could pass by having nothing to check.
    ASSERT_GT(emitter->numParticles(), 10);

    QuadCollector painter;
    layer->renderTree(painter);
    ASSERT_EQ(static_cast<int>(painter.quads.size()), emitter->numParticles());
    for (std::size_t i = 0; i < painter.quads.size(); ++i) {
        const PaintedQuad& quad = painter.quads[i];
        const Particle& particle = emitter->simulation().particles()[i];
        EXPECT_EQ(quad.blend, BlendMode::Add);
        // Vertices are in the emitter's own space: half of size 6 puts the first corner 3 left of
        // the particle and the third 3 below it.
        EXPECT_NEAR(quad.vertices[0].position.x, particle.x - 3.0, 1e-4);
        EXPECT_NEAR(quad.vertices[2].position.y, particle.y + 3.0, 1e-4);
        EXPECT_EQ(quad.vertices[0].color, 0x000000u);
        EXPECT_FLOAT_EQ(quad.vertices[0].alpha, 0.5f);
        // The emitter's position comes in through the matrix, which adds 100 to x.
        const Point stagePoint = quad.matrix.transformPoint({static_cast<float>(particle.x), 0});
        EXPECT_NEAR(stagePoint.x, 100.0 + particle.x, 1e-3);
    }
    // Particles are born within ±20 points of the emitter; the bounds cover them all.
    const Rectangle bounds = emitter->getBounds(layer.get());
    // The limits are 100 - 20 - 3 = 77 and 100 + 20 + 3 = 123, the birth range widened by half a
    // particle.
    EXPECT_GE(bounds.left(), 100.0f - 20.0f - 3.0f);
    EXPECT_LE(bounds.right(), 100.0f + 20.0f + 3.0f);
    EXPECT_EQ(emitter->hitTest({0, 0}), nullptr);
}

TEST(ParticleEmitterTest, ReadsItsConfigFromXmlAndRefusesABrokenOne) {
    const auto emitter = ParticleEmitter::fromXml(
        "<particleEmitterConfig><maxParticles value='4'/><particleLifeSpan "
        "value='2'/></particleEmitterConfig>",
        std::make_shared<DropTexture>());
    EXPECT_EQ(emitter->simulation().config().maxParticles, 4);
    // Building from XML does not start emission; start() has to be called.
    EXPECT_FALSE(emitter->isEmitting());
    EXPECT_THROW(ParticleEmitter::fromXml("<nope/>", nullptr), ParticleConfigError);
}

}  // namespace
}  // namespace engine
