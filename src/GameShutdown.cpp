#include "GameShutdown.h"

#include "Assets.h"
#include "Database.h"
#include "Game.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"

GameShutdown::~GameShutdown() {
    if (game_) {
        game_->removeFromParent(true);
        game_.reset();
    }
    releaseStaticLoaders();
    GameServices::install({});
}

void GameShutdown::releaseStaticLoaders() {
    // The sound player reads the machine's and the packaged sounds: it stops first.
    SoundPlayer::release();
    SlotMachineSingleton::release();
    Assets::release();
    Database::setHttpClient(nullptr);
}
