/*
 * Shows a particle simulation in the display tree. Time goes in through advanceTime, which steps
 * the simulation and asks for a redraw; render then reads the live particles and draws one
 * textured quad for each visible one. Drawing and bounds share the same corner computation, so the
 * bounds follow the turned and sized quads.
 */
#include "engine/display/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/Color.h"
#include "engine/display/Painter.h"
#include "engine/display/RenderState.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

// Packs the channels as 0xRRGGBB, rounding to the nearest step: 0.5 becomes 127.5, then 128 or
// 0x80. Alpha is left out because it travels separately in the vertex.
std::uint32_t toRgb(const ParticleColor& color) {
    const auto channel = [](float value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return channel(color.red) << 16 | channel(color.green) << 8 | channel(color.blue);
}

// The particle's corners, top-left first and clockwise, around its centre.
std::array<Point, 4> cornersOf(const Particle& particle) {
    const float half = static_cast<float>(particle.size) / 2.0f;
    float cosine = 1.0f;
    float sine = 0.0f;
    cosSinDegrees(static_cast<float>(particle.rotation), cosine, sine);
    const Point centre{static_cast<float>(particle.x), static_cast<float>(particle.y)};
    // Turns an offset and moves it to the centre. At a quarter turn, with cosine 0 and sine 1, the
    // offset (5, 0) becomes (0, 5), which is clockwise where y grows downwards.
    const auto turned = [&](float dx, float dy) {
        return Point{centre.x + dx * cosine - dy * sine, centre.y + dx * sine + dy * cosine};
    };
    return {turned(-half, -half), turned(half, -half), turned(half, half), turned(-half, half)};
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, std::shared_ptr<Texture> texture, std::uint32_t seed)
    : simulation_(std::move(config), seed), texture_(std::move(texture)) {}

std::shared_ptr<ParticleEmitter> ParticleEmitter::fromXml(std::string_view xml,
                                                          std::shared_ptr<Texture> texture) {
    return create(parseParticleConfigXml(xml), std::move(texture));
}

void ParticleEmitter::advanceTime(double seconds) {
    // Noted before the step, so the frame in which the last particle dies is still redrawn and its
    // picture disappears.
    const bool hadParticles = !simulation_.particles().empty();
    simulation_.advance(seconds);
    if (hadParticles || !simulation_.particles().empty()) {
        requestRedraw();
    }
}

void ParticleEmitter::render(Painter& painter, const RenderState& state) const {
    if (!texture_) {
        return;
    }
    const Rectangle uv = texture_->texCoords();
    // Same corner order as cornersOf, since the two arrays are paired by index below.
    const std::array<Point, 4> texCoords{Point{uv.left(), uv.top()}, Point{uv.right(), uv.top()},
                                         Point{uv.right(), uv.bottom()}, Point{uv.left(), uv.bottom()}};
    // One quad is reused for the whole loop: matrix, texture and blend mode are common to the
    // particles, and just the vertices are rewritten.
    PaintedQuad quad;
    quad.matrix = state.matrix;
    quad.texture = texture_.get();
    quad.blend = simulation_.config().additive ? BlendMode::Add : BlendMode::Normal;
    for (const Particle& particle : simulation_.particles()) {
        const float alpha = particle.color.alpha * state.alpha;
        if (alpha <= 0.0f || particle.size <= 0.0) {
            continue;
        }
        const std::uint32_t color = multiplyColors(toRgb(particle.color), state.tint);
        const std::array<Point, 4> corners = cornersOf(particle);
        for (std::size_t i = 0; i < 4; ++i) {
            quad.vertices[i] = Vertex{corners[i], texCoords[i], color, alpha};
        }
        painter.drawQuad(quad);
    }
}

Rectangle ParticleEmitter::boundsThrough(const Matrix& localToTarget) const {
    std::vector<Point> points;
    for (const Particle& particle : simulation_.particles()) {
        for (const Point& corner : cornersOf(particle)) {
            // Corners are transformed one by one before being enclosed, which gives a tighter box
            // under rotation than transforming a local bounding box would.
            points.push_back(localToTarget.transformPoint(corner));
        }
    }
    if (points.empty()) {
        // With no particles the bounds shrink to a point at the emitter's local origin, whatever
        // emitter position has been set.
        const Point origin = localToTarget.transformPoint({});
        return {origin.x, origin.y, 0.0f, 0.0f};
    }
    return Rectangle::enclosing(points);
}

}  // namespace engine
