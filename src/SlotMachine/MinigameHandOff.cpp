/*
 * Swaps the machine on screen for a minigame and back again. A start puts the game on a layer
 * above the screen and drops a banner; after a delay the machine slides out below while the game
 * slides in. When the game reports its end, both slide back, the layer and the game are removed,
 * and the host hears through its hooks that the offer has been played. Delayed steps are bound to
 * a lifetime token, which destroy() invalidates, and the two outer layers are held weakly.
 */
#include "SlotMachine/MinigameHandOff.h"

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameFactory.h"

namespace {

constexpr std::uint32_t kBannerColor = 0xFFFFFF;

}  // namespace

MinigameHandOff::MinigameHandOff(std::weak_ptr<engine::Sprite> contentLayer,
                                 std::weak_ptr<engine::Sprite> machineLayer, Host host)
    : contentLayer_(std::move(contentLayer)),
      machineLayer_(std::move(machineLayer)),
      host_(std::move(host)) {}

MinigameHandOff::~MinigameHandOff() = default;

// The host may leave a hook empty; it is then skipped.
void MinigameHandOff::call(const std::function<void()>& hook) const {
    if (hook) {
        hook();
    }
}

void MinigameHandOff::minigameStart(const MinigameInfo& minigameInfo, std::int64_t machineId) {
    // A game left from an earlier start is dropped here without any call to the host.
    disposeGame();
    const auto content = contentLayer_.lock();
    auto game = MinigameFactory::create(minigameInfo);
    if (!game || !content) {
        engine::Log::debug("MinigameHandOff", "no game of type " + std::to_string(minigameInfo.gameType) +
                                                  "; the machine goes on");
        // With no game to show, the host gets the same closing call as after a finished game, so
        // its flow goes on. The banner and the slides are left out.
        call(host_.offerPlayed);
        return;
    }
    minigame_ = game;
    // Cleared for each new game, as the previous one leaves it set and minigameEnd() would then
    // ignore this one.
    ending_ = false;
    game->machineId = machineId;
    game->onGameCompleteCallback = engine::boundTo(
        alive_.token(), [this](const std::shared_ptr<Minigame>& ended) { minigameEnd(ended); });
    const float h = GameDisplayHelpers::ScreenSize().height;
    gameLayer_ = engine::Sprite::create();
    // One full screen height up, so the layer is out of view until slideMachineOut() brings it to
    // (0, 0).
    gameLayer_->setPosition(0, -h);
    gameLayer_->addChild(game);
    content->addChild(gameLayer_);
    dropBanner();
    GameServices::juggler().delayedCall(alive_.token(), kSlideOutDelay, [this] { slideMachineOut(); });
}

void MinigameHandOff::dropBanner() {
    const auto machine = machineLayer_.lock();
    if (!machine) {
        return;
    }
    auto label = engine::TextField::create(kBannerWidth, kBannerHeight, "MINIGAME!",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE),
                                           kBannerFontSize, kBannerColor);
    label->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*label);
    // The old banner must go before the member is overwritten, or it would stay on the machine
    // layer with nothing here left to remove it.
    removeBanner();
    banner_ = GameDisplayHelpers::spriteFromTextfield(*label);
    banner_->setPosition(0, 0);
    banner_->setScale(kBannerStartScale);
    banner_->setTouchable(false);
    machine->addChild(banner_);
    GameDisplayHelpers::animateLabelSprite(banner_, kBannerPulseDelay);
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    GameServices::juggler()
        .tween(banner_, kBannerDropSeconds, engine::Ease::quadIn)
        .moveTo(screen.width / 2 - kBannerLeftOfCentre, screen.height / 2)
        .scaleTo(1.0f)
        .onComplete(alive_.token(), [this] {
            // Runs when the banner lands: the sound and the shake mark the impact, and the removal
            // is timed from here, not from the start of the drop.
            SoundPlayer::playEffect("thud");
            QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::SHAKE_MACHINE);
            GameServices::juggler().delayedCall(alive_.token(), kBannerSeconds, [this] { removeBanner(); });
        });
}

void MinigameHandOff::removeBanner() {
    if (banner_) {
        // The drop or the pulse may still be running when the banner is removed early, as on
        // destroy().
        GameServices::juggler().removeTweens(banner_);
        banner_->removeFromParent(true);
        banner_.reset();
    }
}

void MinigameHandOff::slideMachineOut() {
    call(host_.machineSlidOut);
    const float h = GameDisplayHelpers::ScreenSize().height;
    if (const auto machine = machineLayer_.lock()) {
        // Moves the machine a full screen height plus a margin down; minigameEnd() returns it to y
        // 0.
        GameServices::juggler().tween(machine, kSlideSeconds).yTo(h + kMachineBelowScreen);
    }
    GameServices::juggler().tween(gameLayer_, kSlideSeconds).moveTo(0, 0);
}

void MinigameHandOff::minigameEnd(const std::shared_ptr<Minigame>& game) {
    // Only the game on show ends the hand-over, and only once.
    if (!game || game != minigame_ || ending_) {
        return;
    }
    // Set before the slide, because minigame_ stays in place until the layer has left and a second
    // report from the same game would pass the check above.
    ending_ = true;
    const float h = GameDisplayHelpers::ScreenSize().height;
    GameServices::juggler().tween(gameLayer_, kSlideSeconds).moveTo(0, -h).onComplete(alive_.token(), [this] {
        afterGameLayerLeft();
    });
    // The host is told as the machine starts back, not when it arrives. Both slides take the same
    // time, so the machine is due back as the game layer leaves.
    call(host_.machineSlidBack);
    if (const auto machine = machineLayer_.lock()) {
        GameServices::juggler().tween(machine, kSlideSeconds).yTo(0);
    }
}

// Finishes the hand-over in a fixed order: the layer goes, the host hears of it, the game is
// destroyed, and the offer is reported as played. The member is emptied before that last call, so
// a host that starts another game from it finds no old one in the way.
void MinigameHandOff::afterGameLayerLeft() {
    const auto game = minigame_;
    clearGameLayer();
    call(host_.gameLayerLeft);
    if (game) {
        game->destroy();
    }
    minigame_.reset();
    call(host_.offerPlayed);
}

void MinigameHandOff::clearGameLayer() {
    if (!gameLayer_) {
        return;
    }
    GameServices::juggler().removeTweens(gameLayer_);
    // The game itself is destroyed at its own step; only the layer goes here.
    gameLayer_->removeChildren(false);
    gameLayer_->removeFromParent(true);
    gameLayer_.reset();
}

// Emptying the member first means that a completion report made while the game is being destroyed
// no longer matches and is ignored by minigameEnd().
void MinigameHandOff::disposeGame() {
    const auto game = std::move(minigame_);
    clearGameLayer();
    if (game) {
        game->destroy();
    }
}

void MinigameHandOff::destroy() {
    // Invalidated before the rest, so that no waiting slide, banner step or completion report runs
    // during or after the teardown. The host's hooks are not called on this path.
    alive_.invalidate();
    removeBanner();
    disposeGame();
}
