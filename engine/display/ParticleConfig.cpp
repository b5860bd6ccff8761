/*
 * Turns the XML of a particle emitter into a ParticleConfig, or throws ParticleConfigError. The
 * document is parsed first, then the root name and emitter type are checked, and after that the
 * fields are read one by one through a small reader that looks up children of the root by name.
 * Limits on the particle count and lifespan are checked last, so a config that is returned has
 * passed them.
 */
#include "engine/display/ParticleConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <pugixml.hpp>

#include "engine/runtime/NumberText.h"

namespace engine {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Holds a node handle, not a copy of the tree, so the xml_document must outlive the reader.
class ConfigReader {
public:
    explicit ConfigReader(const pugi::xml_node& root) : root_(root) {}

    // Scans the direct children in document order, so the first match wins when an element is
    // repeated. A miss gives a null node, which tests as false.
    pugi::xml_node element(std::string_view name) const {
        for (const pugi::xml_node& child : root_.children()) {
            if (equalsIgnoringCase(child.name(), name)) {
                return child;
            }
        }
        return {};
    }

    // An absent element is a plain zero, but an element that is there must hold a number in the
    // attribute asked for, since text that fails to parse throws with the element and attribute
    // named.
    double number(std::string_view elementName, const char* attribute = "value") const {
        const pugi::xml_node node = element(elementName);
        if (!node) {
            return 0.0;
        }
        const pugi::xml_attribute found = node.attribute(attribute);
        const auto value = parseNumberText(found.value());
        if (!value) {
            throw ParticleConfigError("particle config <" + std::string(elementName) + "> has a " +
                                      attribute + " that is not a number: \"" + found.value() + "\"");
        }
        return *value;
    }

    ParticleRange range(std::string_view valueName, std::string_view varianceName) const {
        return {number(valueName), number(varianceName)};
    }

    ParticleColor color(std::string_view elementName) const {
        return {static_cast<float>(number(elementName, "red")),
                static_cast<float>(number(elementName, "green")),
                static_cast<float>(number(elementName, "blue")),
                static_cast<float>(number(elementName, "alpha"))};
    }

private:
    pugi::xml_node root_;
};

}  // namespace

ParticleConfig parseParticleConfigXml(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        throw ParticleConfigError(std::string("particle config XML is malformed: ") + parsed.description() +
                                  " at offset " + std::to_string(parsed.offset));
    }
    const pugi::xml_node root = document.document_element();
    if (!equalsIgnoringCase(root.name(), "particleEmitterConfig")) {
        throw ParticleConfigError("particle config has the root <" + std::string(root.name()) +
                                  "> instead of <particleEmitterConfig>");
    }
    const ConfigReader read(root);
    // A config without an emitterType element reads as 0 and so passes as a gravity emitter.
    if (const double type = read.number("emitterType"); type != 0.0) {
        throw ParticleConfigError("particle config asks for emitter type " +
                                  std::to_string(static_cast<int>(type)) +
                                  "; only gravity emitters (type 0) are supported");
    }

    ParticleConfig config;
    // pugixml lets lookups be chained on null nodes, so a missing texture element or name
    // attribute leaves the name empty instead of failing.
    config.textureName = read.element("texture").attribute("name").value();
    config.sourceVarianceX = read.number("sourcePositionVariance", "x");
    config.sourceVarianceY = read.number("sourcePositionVariance", "y");
    config.lifespan = read.range("particleLifeSpan", "particleLifespanVariance");
    config.speed = read.range("speed", "speedVariance");
    config.angle = read.range("angle", "angleVariance");
    config.gravityX = read.number("gravity", "x");
    config.gravityY = read.number("gravity", "y");
    config.radialAcceleration = read.range("radialAcceleration", "radialAccelVariance");
    config.tangentialAcceleration = read.range("tangentialAcceleration", "tangentialAccelVariance");
    config.startSize = read.range("startParticleSize", "startParticleSizeVariance");
    config.finishSize = read.range("finishParticleSize", "finishParticleSizeVariance");
    config.rotationStart = read.range("rotationStart", "rotationStartVariance");
    config.rotationEnd = read.range("rotationEnd", "rotationEndVariance");
    config.startColor = read.color("startColor");
    config.startColorVariance = read.color("startColorVariance");
    config.finishColor = read.color("finishColor");
    config.finishColorVariance = read.color("finishColorVariance");
    // Absence is tested separately here because number() would return 0 for it, which means a
    // finite emission; -1 means emitting until stopped.
    config.duration = read.element("duration") ? read.number("duration") : -1.0;
    config.additive = read.number("blendFuncDestination") == 1.0;

    const double maxParticles = read.number("maxParticles");
    // Checked while still a double, because casting a value outside the range of int is undefined.
    // The comparison with floor refuses fractions such as 2.5, and also NaN, which is unequal to
    // itself.
    if (maxParticles < 0.0 || maxParticles > 1'000'000.0 || maxParticles != std::floor(maxParticles)) {
        throw ParticleConfigError("particle config has an invalid maxParticles: " +
                                  std::to_string(maxParticles));
    }
    config.maxParticles = static_cast<int>(maxParticles);
    // A lifespan of exactly zero is accepted; the simulation then gives birth to no particles.
    if (config.lifespan.value < 0.0) {
        throw ParticleConfigError("particle config has a negative particleLifeSpan");
    }
    return config;
}

}  // namespace engine
