/*
 * Steps a ParticleSimulation by hand and checks how many particles live, where they go, and how
 * they fade and die. No texture or display object is involved: a config and a number build the
 * simulation, start and stop control births, and advance moves time on. Births follow maxParticles
 * divided by lifespan, which the tests use to predict counts. Steps are either 1/60 second frames
 * or single long ones where an exact age matters.
 */
#include <gtest/gtest.h>

#include "engine/display/ParticleSimulation.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Speed and gravity keep their defaults, so particles stay where they were born until a test adds
// motion. White at both ends keeps the colour constant too.
ParticleConfig stillParticles(int maxParticles, double lifespan) {
    ParticleConfig config;
    config.maxParticles = maxParticles;
    config.lifespan = {lifespan, 0.0};
    config.startColor = {1, 1, 1, 1};
    config.finishColor = {1, 1, 1, 1};
    return config;
}

void runFrames(ParticleSimulation& simulation, int frames) {
    for (int i = 0; i < frames; ++i) {
        simulation.advance(kFrame);
    }
}

TEST(ParticleSimulationTest, ParticlesAreBornWithinThePositionVarianceAtTheConfiguredRate) {
    ParticleConfig config = stillParticles(60, 2.0);  // 30 births per second
    config.sourceVarianceX = 10;
    config.sourceVarianceY = 4;
    ParticleSimulation simulation(config, 7);
    simulation.setEmitterPosition(100, 50);
    simulation.start();
    runFrames(simulation, 60);

    // Sixty frames make one second, so 30 births are due, and with a life of two seconds none has
    // died. The margin of one allows for rounding when the frame times add up.
    EXPECT_NEAR(static_cast<double>(simulation.particles().size()), 30.0, 1.0);
    double spreadX = 0.0;
    for (const Particle& p : simulation.particles()) {
        EXPECT_GE(p.x, 90.0);
        EXPECT_LE(p.x, 110.0);
        EXPECT_GE(p.y, 46.0);
        EXPECT_LE(p.y, 54.0);
        spreadX = std::max(spreadX, std::abs(p.x - 100.0));
    }
    EXPECT_GT(spreadX, 5.0);  // the variance is used, not ignored
}

TEST(ParticleSimulationTest, NeverHoldsMoreThanMaxParticlesEvenAfterALongFrame) {
    ParticleSimulation simulation(stillParticles(20, 1.0), 1);
    simulation.start();
    // Five seconds are five full lifetimes, so deaths and births overlap many times while the
    // limit is checked after every frame.
    for (int frame = 0; frame < 300; ++frame) {
        simulation.advance(kFrame);
        ASSERT_LE(simulation.particles().size(), 20u) << "frame " << frame;
    }
    EXPECT_GE(simulation.particles().size(), 19u);  // the emitter keeps itself full

    simulation.advance(1000.0);  // a stall: everything alive dies, births stay bounded
    EXPECT_LE(simulation.particles().size(), 20u);
    // A normal frame after the stall shows that no backlog of owed births spills over the limit.
    simulation.advance(kFrame);
    EXPECT_LE(simulation.particles().size(), 20u);
}

TEST(ParticleSimulationTest, SpeedAngleAndGravityMoveParticlesInStageDirections) {
    // One birth per second; each test lets exactly one particle fly for a second.
    const auto flyOne = [](ParticleSimulation& simulation) {
        // Ten particles over ten seconds give one birth per second, so the one-second step yields
        // a single particle. Stopping prevents a second birth but leaves the first one flying.
        simulation.start();
        simulation.advance(1.0);
        simulation.stop();
        runFrames(simulation, 60);
    };
    ParticleConfig config = stillParticles(10, 10.0);
    config.speed = {60, 0};
    config.angle = {270, 0};  // straight up on screen
    ParticleSimulation up(config, 1);
    flyOne(up);
    ASSERT_EQ(up.particles().size(), 1u);
    EXPECT_NEAR(up.particles()[0].x, 0.0, 1e-6);
    // Stage y grows downwards, so 60 points per second upwards for one second ends near -60; the
    // threshold leaves room for stepping error.
    EXPECT_LT(up.particles()[0].y, -50.0);

    config.speed = {0, 0};
    config.gravityY = 100;  // pulls down
    ParticleSimulation falling(config, 1);
    flyOne(falling);
    ASSERT_EQ(falling.particles().size(), 1u);
    // Constant acceleration of 100 for one second covers about 0.5 * 100 = 50 points, a little
    // more or less depending on how frames are summed.
    EXPECT_GT(falling.particles()[0].y, 40.0);
}

TEST(ParticleSimulationTest, ParticlesFadeOverTheirLifeAndDieAfterIt) {
    ParticleConfig config = stillParticles(1, 1.0);
    config.finishColor = {1, 1, 1, 0};
    config.startSize = {10, 0};
    config.finishSize = {20, 0};
    ParticleSimulation simulation(config, 3);
    simulation.start();
    simulation.advance(1.0);  // the first particle is born at the end of this step
    // With one slot and a one-second life another particle would be due when this one dies, and
    // the final emptiness check would fail.
    simulation.stop();
    simulation.advance(0.5);
    ASSERT_EQ(simulation.particles().size(), 1u);
    // Half of its life has passed, so alpha is midway from 1 to 0 and size midway from 10 to 20.
    EXPECT_NEAR(simulation.particles()[0].color.alpha, 0.5, 1e-3);
    EXPECT_NEAR(simulation.particles()[0].size, 15.0, 1e-6);
    // The age now equals the lifespan exactly, which already counts as dead.
    simulation.advance(0.5);
    EXPECT_TRUE(simulation.particles().empty());
}

TEST(ParticleSimulationTest, EmissionEndsAfterItsDurationAndStopCanClear) {
    ParticleSimulation timed(stillParticles(10, 1.0), 5);
    timed.start(0.5);
    // Thirty frames use up the half second of emission, at 10 births per second about 5 particles.
    runFrames(timed, 30);
    EXPECT_FALSE(timed.emitting());
    const auto bornInHalfASecond = timed.particles().size();
    EXPECT_NEAR(static_cast<double>(bornInHalfASecond), 5.0, 1.0);
    runFrames(timed, 10);
    EXPECT_LE(timed.particles().size(), bornInHalfASecond);

    ParticleSimulation cleared(stillParticles(10, 1.0), 5);
    cleared.start();
    runFrames(cleared, 30);
    // Passing true discards living particles at once, unlike the plain stop() used above.
    cleared.stop(true);
    EXPECT_TRUE(cleared.particles().empty());
}

TEST(ParticleSimulationTest, AnEmitterWithoutLifespanOrParticlesEmitsNothing) {
    // A zero lifespan gives the birth rate no finite value, and a zero maximum makes the rate
    // zero. Both must simply emit nothing.
    for (const ParticleConfig& config : {stillParticles(10, 0.0), stillParticles(0, 1.0)}) {
        ParticleSimulation simulation(config, 1);
        simulation.start();
        runFrames(simulation, 10);
        EXPECT_TRUE(simulation.particles().empty());
    }
}

}  // namespace
}  // namespace engine
