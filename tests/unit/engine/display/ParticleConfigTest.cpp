/*
 * Feeds XML text to parseParticleConfigXml and checks the ParticleConfig that comes back. One test
 * reads a full emitter, the next a nearly empty one to pin the defaults, and the last walks a
 * table of inputs that must end in a ParticleConfigError. The tests share no state beyond the
 * constant XML string, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/display/ParticleConfig.h"

namespace engine {
namespace {

// The fields the first test reads are mostly given values that differ from the defaults, so an
// element the parser skipped would show up as a wrong number instead of passing by luck.
constexpr const char* kFountain = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="fountain_drop.png"/>
  <sourcePosition x="160" y="240"/>
  <sourcePositionVariance x="3" y="0"/>
  <speed value="150"/>
  <speedVariance value="20"/>
  <particleLifeSpan value="1.2"/>
  <particleLifespanVariance value="0.3"/>
  <angle value="270"/>
  <angleVariance value="8"/>
  <gravity x="0" y="300"/>
  <radialAcceleration value="0"/>
  <tangentialAcceleration value="0"/>
  <radialAccelVariance value="0"/>
  <tangentialAccelVariance value="0"/>
  <startColor red="0.7" green="0.85" blue="1" alpha="0.9"/>
  <startColorVariance red="0" green="0" blue="0" alpha="0.1"/>
  <finishColor red="0.6" green="0.8" blue="1" alpha="0"/>
  <finishColorVariance red="0" green="0" blue="0" alpha="0"/>
  <maxParticles value="120"/>
  <startParticleSize value="8"/>
  <startParticleSizeVariance value="2"/>
  <finishParticleSize value="4"/>
  <FinishParticleSizeVariance value="1"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="0"/>
  <rotationStartVariance value="0"/>
  <rotationEnd value="90"/>
  <rotationEndVariance value="0"/>
</particleEmitterConfig>)";

// Comparisons here are exact, with no tolerance. They hold as long as the parser turns decimal
// text into the same nearest double, or float for colours, that the compiler makes from the
// literal.
TEST(ParticleConfigTest, ReadsAGravityEmitter) {
    const ParticleConfig config = parseParticleConfigXml(kFountain);
    EXPECT_EQ(config.textureName, "fountain_drop.png");
    EXPECT_EQ(config.sourceVarianceX, 3.0);
    EXPECT_EQ(config.speed, (ParticleRange{150, 20}));
    EXPECT_EQ(config.lifespan, (ParticleRange{1.2, 0.3}));
    EXPECT_EQ(config.angle, (ParticleRange{270, 8}));
    EXPECT_EQ(config.gravityY, 300.0);
    EXPECT_EQ(config.startColor, (ParticleColor{0.7f, 0.85f, 1.0f, 0.9f}));
    EXPECT_EQ(config.startColorVariance.alpha, 0.1f);
    EXPECT_EQ(config.finishColor.alpha, 0.0f);
    EXPECT_EQ(config.maxParticles, 120);
    EXPECT_EQ(config.startSize, (ParticleRange{8, 2}));
    // Capitalised differently from its neighbours in files the editors write.
    EXPECT_EQ(config.finishSize, (ParticleRange{4, 1}));
    EXPECT_EQ(config.rotationEnd.value, 90.0);
    EXPECT_LT(config.duration, 0.0);
    // The blend pair in the XML reads as additive, while the next test, which has no blend
    // elements, expects false.
    EXPECT_TRUE(config.additive);
}

TEST(ParticleConfigTest, AbsentElementsReadAsZeroAndDurationAsForever) {
    // A single element is enough for a valid config. The speed then equals a default-built
    // ParticleRange, but duration must come out negative instead of zero, since zero would mean
    // something other than endless emission.
    const ParticleConfig config =
        parseParticleConfigXml("<particleEmitterConfig><maxParticles value='5'/></particleEmitterConfig>");
    EXPECT_EQ(config.maxParticles, 5);
    EXPECT_EQ(config.speed, ParticleRange{});
    EXPECT_LT(config.duration, 0.0);
    EXPECT_FALSE(config.additive);
}

TEST(ParticleConfigTest, RejectsBrokenConfigsWithAMessage) {
    // In order: a root left unclosed, a wrong root, text where a number belongs, a missing y,
    // three bad particle counts, a negative life span and an unsupported emitter type. The counts
    // fail for different reasons: -1 is below zero, 2.5 is not whole, and 1e12 does not fit a
    // 32-bit int.
    const struct {
        const char* xml;
        const char* expectedMessagePart;
    } cases[] = {
        {"<particleEmitterConfig><speed value='1'/>", "malformed"},
        {"<emitter/>", "<emitter>"},
        {"<particleEmitterConfig><speed value='fast'/></particleEmitterConfig>",
         "<speed> has a value that is not"},
        {"<particleEmitterConfig><gravity x='0'/></particleEmitterConfig>", "<gravity> has a y"},
        {"<particleEmitterConfig><maxParticles value='-1'/></particleEmitterConfig>", "maxParticles"},
        {"<particleEmitterConfig><maxParticles value='2.5'/></particleEmitterConfig>", "maxParticles"},
        {"<particleEmitterConfig><maxParticles value='1e12'/></particleEmitterConfig>", "maxParticles"},
        {"<particleEmitterConfig><particleLifeSpan value='-2'/></particleEmitterConfig>", "negative"},
        {"<particleEmitterConfig><emitterType value='1'/></particleEmitterConfig>", "only gravity"},
    };
    for (const auto& c : cases) {
        try {
            parseParticleConfigXml(c.xml);
            // Reached when no exception was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run; an exception of another type is not caught here and would
            // end the loop.
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const ParticleConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expectedMessagePart), std::string::npos)
                << "message \"" << error.what() << "\" for " << c.xml;
        }
    }
}

}  // namespace
}  // namespace engine
