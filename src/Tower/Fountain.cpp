/*
 * Puts a nozzle picture and a particle emitter together and runs the spray and its looping sound
 * as one. The emitter doubles as the switch: if its description can't be read or parsed it stays
 * null, starting and stopping do nothing, and the nozzle stands dry. The juggler drives the
 * emitter, so destroy() takes it out there as well as off the display.
 */
#include "Tower/Fountain.h"

#include <algorithm>

#include "Assets.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleConfig.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"

Fountain::Fountain(bool autoStart) {
    auto nozzle = engine::Image::create(Assets::GetTexture("fountain_nozzle"));
    nozzle->setPivot(nozzle->width() / 2.0f, 0.0f);
    addChild(nozzle);
    addEmitter();
    if (autoStart) {
        startFountain();
    }
}

std::shared_ptr<Fountain> Fountain::create(bool autoStart) {
    return std::make_shared<Fountain>(autoStart);
}

void Fountain::addEmitter() {
    std::string error;
    const auto xml = engine::FileSystem::read(GameServices::applicationFolder() / PARTICLE_FILE, &error);
    if (!xml) {
        engine::Log::warning("Fountain", "no spray: " + error);
        return;
    }
    try {
        emitter_ = engine::ParticleEmitter::fromXml(*xml, Assets::GetTexture("fountain_particle"));
    } catch (const engine::ParticleConfigError& problem) {
        engine::Log::warning("Fountain", std::string("no spray: ") + problem.what());
        return;
    }
    emitter_->setPosition(0, 4);
    GameServices::juggler().addWeak(emitter_);
    addChild(emitter_);
}

void Fountain::startFountain() {
    if (!emitter_) {
        return;
    }
    emitter_->start();
    // Silent until the map's next report says how far the view is.
    SoundPlayer::getInstance().SetLoopingSoundVolume(SOUND, 0);
    SoundPlayer::getInstance().PlayLoopingSound(SOUND);
}

void Fountain::stopFountain() {
    if (!emitter_) {
        return;
    }
    emitter_->stop();
    SoundPlayer::getInstance().StopLoopingSound(SOUND);
}

// Falls in a straight line: distance 0 gives 1.0, 150 gives 0.5, and from 300 on the max holds it
// at 0.
double Fountain::volumeForDistance(float distance) {
    return std::max(0.0, (100.0 - distance / 3.0) / 100.0);
}

void Fountain::setFountainDistance(float distance) {
    SoundPlayer::getInstance().SetLoopingSoundVolume(SOUND, volumeForDistance(distance));
}

void Fountain::destroy() {
    if (emitter_) {
        // Must come before the reset, since stopFountain() returns early without an emitter and
        // the loop would play on.
        stopFountain();
        GameServices::juggler().remove(*emitter_);
        emitter_->removeFromParent(true);
        emitter_.reset();
    }
    engine::Sprite::destroy();
}
